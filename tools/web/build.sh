#!/bin/sh
# make web: the demo as a static site in DEST that any plain file server can serve, requesting
# nothing from any other host: our page and ROM, the README's pictures, and EmulatorJS with its
# melonDS core from the npm registry, pinned and hash-checked, with the licences and sources
# their redistribution asks for.
#   build.sh DEST ROM PACKER
set -eu
dest=$1 rom=$2 pack=$3
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
fetch="$top/tools/setup/npm-fetch.sh"
. "$top/tools/setup/npm-pins.sh"

[ -f "$rom" ] || { echo "build.sh: no ROM at $rom (make build first)" >&2; exit 1; }
packages="$dest.packages"
if [ ! -f "$packages/ready" ]; then
    rm -rf "$packages"
    sh "$fetch" "$emulatorjs" "$emulatorjs_integrity" "$packages/emulatorjs"
    sh "$fetch" "$melonds_core" "$melonds_core_integrity" "$packages/core"
    touch "$packages/ready"
fi

rm -rf "$dest.new"
mkdir -p "$dest.new/emulatorjs" "$dest.new/licences"
cp -R "$packages/emulatorjs/data" "$dest.new/emulatorjs/"
cores="$dest.new/emulatorjs/data/cores"
mkdir -p "$cores/reports"
cp "$packages/core/melonds-wasm.data" "$packages/core/melonds-legacy-wasm.data" "$cores/"
cp "$packages/core/reports/melonds.json" "$cores/reports/"

# EmulatorJS asks its own site for a newer version whenever it is served from 127.0.0.1 or
# localhost, or runs unminified: a request off this site. There is no option against it, so the
# one call is taken out.
python3 - "$dest.new/emulatorjs/data/src/emulator.js" <<'PATCH'
import sys
path = sys.argv[1]
text = open(path).read()
call = ('if (this.debug || (window.location && ["localhost", "127.0.0.1"].includes('
        'location.hostname))) this.checkForUpdates();')
if text.count(call) != 1 or text.count("this.checkForUpdates()") != 1:
    sys.exit(f"build.sh: the update check in {path} is not as expected; the patch no longer applies")
open(path, "w").write(text.replace(call, "/* vexlo: no update check, the page asks no other host */"))
PATCH

cp "$here/index.html" "$here/page.css" "$here/page.js" "$dest.new/"
cp "$rom" "$dest.new/vexlo.nds"
# The page's icon is the ROM's, as a console's menu shows it.
"$pack" --info "$rom" --icon-png "$dest.new/icon.png" >/dev/null
cp "$top/docs/aliased.png" "$top/docs/antialiased.png" "$dest.new/"

cp "$top/LICENSE" "$dest.new/licences/vexlo-LICENSE.txt"
cp "$packages/emulatorjs/LICENSE" "$dest.new/licences/EmulatorJS-LICENSE.txt"
7z e -y -so "$packages/core/melonds-wasm.data" license.txt >"$dest.new/licences/melonDS-core-LICENSE.txt"
cp "$here/licences.html" "$dest.new/licences/index.html"

rm -rf "$dest"
mv "$dest.new" "$dest"
echo "$dest: $(du -sh "$dest" | cut -f1) ($(find "$dest" -type f | wc -l) files)"
