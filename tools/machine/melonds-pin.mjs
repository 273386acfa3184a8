// The melonDS core as tools/setup/npm-pins.sh pins it: the digest of its WebAssembly, which
// fetch.sh checks, and where that build's frontend keeps the record of the last frame, which
// melonds-frontend.mjs reads. A new pin needs both found anew: fetch.sh names the digest it got,
// and `node tools/machine/melonds-frame-record.mjs CORE_DIR ROM` the record's place.
export const CORE_WASM_SHA256 = '944049ac4beb60dd304c1596dfa56ba0fd8fb7aa817031ec291e47fc5c3a0856';
export const FRAME_RECORD = 0x13E170;
