// The melonDS core as the build fetches it, pinned here and nowhere else: the npm package and its
// version, the integrity the registry published for its tarball, the digests of the archive in it
// and of the WebAssembly in that, and where this build's frontend keeps the record of the last
// frame (melonds-frontend.mjs reads it there). Scripts read it through `node pin.mjs shell`;
// `node tools/machine/pin.mjs move VERSION ROM` moves it, and says what it checked.
export const PACKAGE = '@emulatorjs/core-melonds';
export const VERSION = '4.2.3';
export const INTEGRITY = 'sha512-IjsEBNLPPbqU2GSeWEoEkOgAonK3JEyzvoYR3ucgOXu6InzDNdfuA5kP/mMh3d6DwCUbOwfnqGZuZXMTyNE2wA==';
export const DATA_SHA256 = 'f3ad9e42bb3ccd5c9bece23445b56e2d10d2cae8cc33a2c0591529d0a83cdfeb';
export const CORE_WASM_SHA256 = '944049ac4beb60dd304c1596dfa56ba0fd8fb7aa817031ec291e47fc5c3a0856';
export const FRAME_RECORD = 0x13E170;
