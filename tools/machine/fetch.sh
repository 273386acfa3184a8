#!/bin/sh
# Installs the melonDS WebAssembly core and the PNG decoder its harness uses into DEST, from the
# npm registry, pinned by version and checked by hash; never committed (the core is GPL).
# npm pack fetches each package alone, so nothing unpinned comes along as a dependency.
set -eu
dest=$1
core=@emulatorjs/core-melonds@4.2.3
core_data_sha256=f3ad9e42bb3ccd5c9bece23445b56e2d10d2cae8cc33a2c0591529d0a83cdfeb
png=pngjs@7.0.0
png_integrity=sha512-LKWqWJRhstyYo9pGvgor/ivk2w94eSjE3RGVuzLGlr3NmD8bf7RcYGze1mNdEHRP6TRP6rMuDHk5t44hnTRyow==

if [ -f "$dest/ready" ]; then exit 0; fi
rm -rf "$dest"
mkdir -p "$dest/download"
cd "$dest/download"
npm pack --silent "$core" "$png" >/dev/null

sha512=$(openssl dgst -sha512 -binary pngjs-7.0.0.tgz | base64 -w0)
[ "sha512-$sha512" = "$png_integrity" ] || { echo "pngjs-7.0.0.tgz: hash mismatch" >&2; exit 1; }
mkdir -p ../pngjs && tar xzf pngjs-7.0.0.tgz -C ../pngjs --strip-components=1

tar xzf emulatorjs-core-melonds-4.2.3.tgz package/melonds-wasm.data
echo "$core_data_sha256  package/melonds-wasm.data" | sha256sum -c --quiet -
mkdir -p ../core
7z x -y -o../core package/melonds-wasm.data >/dev/null
[ -f ../core/melonds_libretro.js ] && [ -f ../core/melonds_libretro.wasm ]
cd .. && rm -rf download
touch ready
