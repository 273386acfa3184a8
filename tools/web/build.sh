#!/bin/sh
# make web: the demo (or a kit program, vexlo_web) as a static site in DEST that any plain file
# server can serve, requesting nothing from any other host: our page with the program's words
# (WORDS, page_words.py; the demo's vexlo.words and the README's pictures by default), its
# frontend for the melonDS core (the files site-files.txt lists) and the ROM, and the core as
# tools/machine/fetch.sh installed it in MELONDS_DIR (from the npm registry, pinned and
# hash-checked), with the licence and sources its redistribution asks for.
# Every file the page loads is named by its content, so that a host may cache it for good and only
# index.html is revalidated; every file that compresses has its gzip beside it (FILE.gz) for a host
# to send in its place. DEST is replaced whole, and only where it is a site of ours (its marker,
# .vexlo-site, or from before there was one its licences/vexlo-LICENSE.txt beside index.html) or
# an empty folder: anything else there is left as it was, and the build fails saying so.
#   build.sh DEST ROM PACKER MELONDS_DIR [WORDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dest=$1 rom=$2 pack=$3 melonds=$4 words=${5:-$here/vexlo.words}
top=$(cd "$here/../.." && pwd)
. "$top/tools/facts/console_facts.sh"

[ -f "$rom" ] || { echo "build.sh: no ROM at $rom (make build first)" >&2; exit 1; }
ours() { [ -f "$1/.vexlo-site" ] || { [ -f "$1/index.html" ] && [ -f "$1/licences/vexlo-LICENSE.txt" ]; }; }
if [ -e "$dest" ] || [ -L "$dest" ]; then
    if [ -L "$dest" ] || [ ! -d "$dest" ]; then
        echo "build.sh: $dest is no folder (a file or a link): nothing replaced; name another" \
            "place for the site" >&2
        exit 1
    fi
    if [ -n "$(ls -A "$dest")" ] && ! ours "$dest"; then
        echo "build.sh: $dest is a folder, and not a site this build made (it has no" \
            ".vexlo-site): nothing replaced; name a folder of the site's own, or empty this one" >&2
        exit 1
    fi
fi
# The words are checked before anything is fetched or built.
files=$(python3 "$here/page_words.py" --files "$words")
sh "$top/tools/machine/fetch.sh" "$melonds"

# The new site beside the old, under a name of its own, until it is whole.
parent=$(dirname "$dest")
mkdir -p "$parent"
new=$(mktemp -d "$parent/.$(basename "$dest").new.XXXXXX")
# mktemp makes it for its owner alone: a site is for every reader, as the umask says.
chmod "$(printf '%o' $((0777 & ~$(umask))))" "$new"
work=$(mktemp -d)
trap 'rm -rf "$work" "$new"' EXIT
mkdir -p "$new/core" "$new/licences"
echo "A site vexlo's tools/web/build.sh writes; the next build replaces this folder whole." >"$new/.vexlo-site"

# put SRC [DIR/] [binary]: SRC into the site under a name carrying its content's hash, after every
# quoted reference in it to a file put before ('NAME', "NAME", './NAME' or a path to it in the
# source tree such as '../machine/NAME', each perhaps with .gz after it for the file's gzip) is
# rewritten to './' and that file's new name: the site is flat. Files are put leaves first, so
# that a changed file renames all that lead to it.
renames="$work/renames.sed"
: >"$renames"
put() {
    src=$1 dir=${2:-} base=$(basename "$1")
    if [ "${3:-}" = binary ]; then cp "$src" "$work/$base"; else sed -f "$renames" "$src" >"$work/$base"; fi
    # The npm package's core is executable; no file of a site is.
    chmod a-x "$work/$base"
    # Modules are .js in the site: stock hosts' type tables (nginx's, busybox's) know .js as
    # JavaScript but not .mjs, and a browser runs no module sent with another type.
    ext=${base##*.}
    [ "$ext" = mjs ] && ext=js
    name="${base%.*}.$(sha256sum "$work/$base" | cut -c1-16).$ext"
    mv "$work/$base" "$new/$dir$name"
    old=$(printf '%s' "$dir$base" | sed 's/[.]/[.]/g')
    printf '%s\n' "s#\\([\"']\\)\\(\\./\\|\\.\\./[a-z]*/\\)\\{0,1\\}$old\\(\\.gz\\)\\{0,1\\}\\([\"']\\)#\\1./$dir$name\\3\\4#g" >>"$renames"
}
put "$melonds/core/melonds_libretro.wasm" core/ binary
put "$melonds/core/melonds_libretro.js" core/ binary
# The ROM is rom.nds to the page, whatever the program's is called; a visitor saves it under its
# own name.
mkdir "$work/in"
cp "$rom" "$work/in/rom.nds"
put "$work/in/rom.nds" "" binary
# site_files: the list's paths, without its comments.
site_files() { grep -v -e '^#' -e '^$' "$here/site-files.txt"; }
for f in $(site_files); do
    put "$top/$f"
    [ "$f" != tools/web/page.css ] || style=$name
done
digest() { sha256sum "$1" | cut -d' ' -f1; }
# gzipped FILE: FILE.gz beside it. 7-Zip's deflate, three passes: 5 % smaller than gzip -9, a tenth
# of the slow link's wait. The page fetches the core's and the ROM's itself, so index.html needs
# the core's size before the rest are made.
gzipped() { 7z a -tgzip -mx=9 -mpass=3 -mfb=258 "$1.gz" "$1" >/dev/null; }
core_wasm=$(ls "$new"/core/*.wasm)
gzipped "$core_wasm"
# The words go in after the renames, so that no text of theirs is taken for a file's name.
sed -f "$renames" "$here/index.html" >"$work/index.renamed"
python3 "$here/page_words.py" "$work/index.renamed" "$words" "$(basename "$rom")" >"$work/index.worded"
sed -e "s/@CORE_WASM_BYTES@/$(stat -c %s "$core_wasm")/g" \
    -e "s/@CORE_WASM_GZ_BYTES@/$(stat -c %s "$core_wasm.gz")/g" \
    -e "s/@CORE_WASM_SHA256@/$(digest "$core_wasm")/g" \
    -e "s/@CORE_GLUE_SHA256@/$(digest "$melonds/core/melonds_libretro.js")/g" \
    -e "s/@ROM_SHA256@/$(digest "$rom")/g" \
    -e "s/@SCREEN_WIDTH@/$SCREEN_WIDTH/g" -e "s/@FRAME_HEIGHT@/$((2 * SCREEN_HEIGHT))/g" \
    "$work/index.worded" >"$new/index.html"
# Every name the page uses must be one put here: a reference left plain would be a 404.
for plain in $(site_files | sed 's#.*/##') rom.nds melonds_libretro.js melonds_libretro.wasm; do
    if grep -q -E -e "['\"](\./|\.\./[a-z]*/|core/)?$plain(\.gz)?['\"]" "$new"/*.*; then
        echo "build.sh: a reference to $plain was not renamed" >&2
        exit 1
    fi
done
# The page's icon is the ROM's, as a console's menu shows it.
"$pack" --info "$rom" --icon-png "$new/icon.png" >/dev/null
printf '%s\n' "$files" | while read -r f; do [ -z "$f" ] || cp "$f" "$new/"; done

cp "$top/LICENSE" "$new/licences/vexlo-LICENSE.txt"
cp "$melonds/core/license.txt" "$new/licences/melonDS-core-LICENSE.txt"
# The core's package and version as the pin names them (its values are of a shape pin.mjs checks).
eval "$(node "$top/tools/machine/pin.mjs" shell)"
sed -e "s#\"[.][.]/page[.]css\"#\"../$style\"#" -e "s#@MELONDS_PACKAGE@#$melonds_package#" \
    -e "s#@MELONDS_VERSION@#$melonds_version#" "$here/licences.html" >"$new/licences/index.html"
grep -q -F "../$style" "$new/licences/index.html"
! grep -q "@MELONDS_" "$new/licences/index.html"

find "$new" -type f \( -name '*.html' -o -name '*.css' -o -name '*.js' -o -name '*.mjs' \
    -o -name '*.nds' -o -name '*.txt' \) | while read -r f; do
    [ -e "$f.gz" ] || gzipped "$f"
done
rm -rf "$dest"
mv "$new" "$dest"
echo "$dest: $(du -sh "$dest" | cut -f1) ($(find "$dest" -type f | wc -l) files)"
