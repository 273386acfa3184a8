#!/bin/sh
# make web: the demo as a static site in DEST that any plain file server can serve, requesting
# nothing from any other host: our page, its frontend for the melonDS core and the ROM, the
# README's pictures, and the core as tools/machine/fetch.sh installed it in MELONDS_DIR (from the
# npm registry, pinned and hash-checked), with the licence and sources its redistribution asks for.
# FRONTEND_DIR is the build's copy of the frontend, beside the console facts it imports.
# The core's two files are named by their content, so that a host may cache them for good, and
# every file that compresses has its gzip beside it (FILE.gz) for a host to send in its place.
#   build.sh DEST ROM PACKER MELONDS_DIR FRONTEND_DIR
set -eu
dest=$1 rom=$2 pack=$3 melonds=$4 frontend=$5
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

[ -f "$rom" ] || { echo "build.sh: no ROM at $rom (make build first)" >&2; exit 1; }
sh "$top/tools/machine/fetch.sh" "$melonds"

rm -rf "$dest.new"
mkdir -p "$dest.new/core" "$dest.new/licences"
named() { echo "$2.$(sha256sum "$1" | cut -c1-16).$3"; }
core_js=$(named "$melonds/core/melonds_libretro.js" melonds_libretro js)
core_wasm=$(named "$melonds/core/melonds_libretro.wasm" melonds_libretro wasm)
cp "$melonds/core/melonds_libretro.js" "$dest.new/core/$core_js"
cp "$melonds/core/melonds_libretro.wasm" "$dest.new/core/$core_wasm"
sed -e "s/@CORE_JS@/$core_js/g" -e "s/@CORE_WASM@/$core_wasm/g" \
    -e "s/@CORE_WASM_BYTES@/$(stat -c %s "$melonds/core/melonds_libretro.wasm")/g" \
    "$here/index.html" >"$dest.new/index.html"
cp "$here/page.css" "$here/page.js" "$here/emulator-worker.js" \
    "$frontend/melonds-frontend.mjs" "$frontend/browser-standins.mjs" "$frontend/console.mjs" \
    "$dest.new/"
cp "$rom" "$dest.new/vexlo.nds"
# The page's icon is the ROM's, as a console's menu shows it.
"$pack" --info "$rom" --icon-png "$dest.new/icon.png" >/dev/null
cp "$top/docs/aliased.png" "$top/docs/antialiased.png" "$dest.new/"

cp "$top/LICENSE" "$dest.new/licences/vexlo-LICENSE.txt"
cp "$melonds/core/license.txt" "$dest.new/licences/melonDS-core-LICENSE.txt"
cp "$here/licences.html" "$dest.new/licences/index.html"

find "$dest.new" -type f \( -name '*.html' -o -name '*.css' -o -name '*.js' -o -name '*.mjs' \
    -o -name '*.wasm' -o -name '*.nds' -o -name '*.txt' \) -exec gzip -9 -n -k {} +
rm -rf "$dest"
mv "$dest.new" "$dest"
echo "$dest: $(du -sh "$dest" | cut -f1) ($(find "$dest" -type f | wc -l) files)"
