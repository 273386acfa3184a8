#!/bin/sh
# Installs the melonDS WebAssembly core into DEST, from the npm registry, as melonds-pin.mjs pins
# it (its version, and the digests checked at each step); never committed (the core is GPL).
set -eu
dest=$1
here=$(dirname "$0")
fetch="$here/../setup/npm-fetch.sh"
node=${VEXLO_NODE:-node}
pin=$("$node" "$here/pin.mjs" shell) || exit 1
eval "$pin"

# The ready mark names how the core was installed: a change to the pin or to the fetch (its modes,
# say) installs it again instead of keeping what an older fetch left.
stamp=$(cat "$0" "$fetch" "$here/melonds-pin.mjs" | sha256sum | cut -d' ' -f1)
if [ "$(cat "$dest/ready" 2>/dev/null)" = "$stamp" ]; then exit 0; fi
# Built beside DEST and moved into place whole, so that a failed fetch leaves nothing half there.
partial="$dest.partial"
trap 'rm -rf "$partial"' EXIT
rm -rf "$partial" "$dest"
mkdir -p "$partial"
sh "$fetch" "$melonds_package@$melonds_version" "$melonds_integrity" "$partial/package"
echo "$melonds_data_sha256  $partial/package/melonds-wasm.data" | sha256sum -c --quiet -
7z x -y -o"$partial/core" "$partial/package/melonds-wasm.data" >/dev/null
[ -f "$partial/core/melonds_libretro.js" ] && [ -f "$partial/core/melonds_libretro.wasm" ]
# The frontend reads the frame at a place pinned for this very build of the core.
got=$(sha256sum "$partial/core/melonds_libretro.wasm" | cut -d' ' -f1)
if [ "$got" != "$melonds_core_wasm_sha256" ]; then
    echo "fetch.sh: the core's WebAssembly has the digest $got, not melonds-pin.mjs's" \
        "$melonds_core_wasm_sha256: move the pin with node tools/machine/pin.mjs move VERSION ROM," \
        "which finds the place of its frame record too" >&2
    exit 1
fi
rm -rf "$partial/package"
# 7-zip keeps the archive's modes; the core is for every user, as npm-fetch.sh makes packages.
chmod -R u=rwX,go=rX "$partial"
echo "$stamp" >"$partial/ready"
mv "$partial" "$dest"
