#!/bin/sh
# The kit as a new user meets it (docs/kit.md): examples/fill copied out of the tree, built there
# with CMake and again by hand (with the page's own commands, and as C++), packed with its icon,
# titles and game code, then booted in both emulators with a key script: blue at first, red after
# A; examples/flip (C++, two banks made by DMA) flips between them on A; examples/box moves a box,
# erasing it each frame, at -O2 and -O3, in C and C++; examples/tick counts a timer's interrupts;
# examples/both shows a picture on each screen; examples/text draws text and numbers;
# examples/touch shows X, Y, the lid and the touch screen, in both emulators, and its page takes
# the mouse's and a finger's touches in Chromium and Firefox (touch_page.mjs).
# Nothing of the demo may be built. The packer is found in the checkout's build when the project
# names none, a new icon rebuilds the ROM, and a project without C is told to enable it. The
# example's web page (vexlo_web) is built with it and checked in Chromium (kit_page.mjs); what the
# kit's functions cannot build is refused at configure time, saying why.
#   kit_test.sh VEXLO_DIR PACKER VIEWER KIT_DIR DEMO_ROM MELONDS_DIR WEB_NODE_MODULES
set -eu
top=$1 pack=$2 view=$3 kit=$4 demo=$5 melonds=$6 modules=$7
tiles=$(dirname "$pack")/vexlo-tiles
. "$top/tools/facts/console_facts.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The machines that boot a ROM, from the viewer's table.
listed=$("$view" --list-machines) || fail "vexlo-view --list-machines failed"
rom_machines=$(echo "$listed" | awk '/ boots-rom/ { print $1 }')
[ -n "$rom_machines" ] || fail "the viewer lists no machine that boots a ROM"

cp -r "$top/examples/fill" "$work/fill"
cmake -S "$work/fill" -B "$work/build" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" -DVEXLO_MELONDS_DIR="$melonds" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1 ||
    fail "configuring the example: $(tail -n 20 "$work/log")"
cmake --build "$work/build" >"$work/log" 2>&1 || fail "building the example: $(tail -n 20 "$work/log")"
! grep -i "warning" "$work/log" || fail "the example builds with warnings"
# Without a build type, optimised as by hand: the program, the layer and the companion at -O2.
for object in main.c.obj bios.cpp.obj companion.cpp.obj; do
    ninja -C "$work/build" -t commands fill-rom | grep -F "$object" | grep -q -e ' -O2 ' ||
        fail "without a build type, $object is not built at -O2"
done
roms=$(cd "$work/build" && find . -path ./web -prune -o -name '*.nds' -print | sort | tr '\n' ' ')
[ "$roms" = "./fill.nds " ] || fail "the example's build made other ROMs than fill.nds: $roms"
! ninja -C "$work/build" -t targets all | grep -E '^(vexlo|vexlo-main|rom|demo-programs)[.:]' ||
    fail "the example's build has targets of the demo"

# The packer found where the docs say, in the checkout's build, when the project names none.
if [ -x "$top/build/host/vexlo-pack" ]; then
    cmake -S "$work/fill" -B "$work/build-found" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_MELONDS_DIR="$melonds" \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1 ||
        fail "configuring the example without VEXLO_PACK: $(tail -n 20 "$work/log")"
    found=$(sed -n 's/^VEXLO_PACK:[A-Z]*=//p' "$work/build-found/CMakeCache.txt")
    [ "$found" = "$top/build/host/vexlo-pack" ] ||
        fail "without VEXLO_PACK the kit found the packer at '$found', not in $top/build/host"
fi

# A new icon makes a new ROM: the icon is one of what the ROM is built from. The demo's own icon,
# as --info writes it, is the new one.
"$pack" --info "$demo" --icon-png "$work/fill/icon.png" >/dev/null
cp "$work/build/fill.nds" "$work/before-icon.nds"
cmake --build "$work/build" >"$work/log" 2>&1 || fail "building after a new icon: $(tail -n 20 "$work/log")"
! cmp -s "$work/build/fill.nds" "$work/before-icon.nds" || fail "a new icon did not rebuild the ROM"
"$pack" --info "$work/build/fill.nds" --icon-png "$work/new-icon.png" >/dev/null
"$pack" --info "$work/before-icon.nds" --icon-png "$work/old-icon.png" >/dev/null
! cmp -s "$work/new-icon.png" "$work/old-icon.png" || fail "the rebuilt ROM carries the old icon"
cp "$top/examples/fill/icon.png" "$work/fill/icon.png"
cmake --build "$work/build" >"$work/log" 2>&1 || fail "building after the icon came back: $(tail -n 20 "$work/log")"

# A project that enables only C++ is told to enable C, which the programs link through.
cp -r "$work/fill" "$work/fill-no-c"
mv "$work/fill-no-c/main.c" "$work/fill-no-c/main.cpp"
sed -i -e 's/LANGUAGES C)/LANGUAGES CXX)/' -e 's/(fill main.c)/(fill main.cpp)/' \
    "$work/fill-no-c/CMakeLists.txt"
if cmake -S "$work/fill-no-c" -B "$work/build-no-c" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" -DVEXLO_MELONDS_DIR="$melonds" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1; then
    fail "a project without C configured"
fi
grep -q "console programs link through the C compiler driver: enable" "$work/log" ||
    fail "a project without C was told: $(tail -n 20 "$work/log")"

# The same project in C++, as a C++ user writes it.
cp -r "$work/fill" "$work/fill-cxx"
mv "$work/fill-cxx/main.c" "$work/fill-cxx/main.cpp"
sed -i -e 's/LANGUAGES C)/LANGUAGES C CXX)/' -e 's/(fill main.c)/(fill main.cpp)/' \
    "$work/fill-cxx/CMakeLists.txt"
# C++20, as the build by hand has it.
printf 'consteval int twice(int x) { return 2 * x; }\nstatic_assert(twice(2) == 4);\n' >>"$work/fill-cxx/main.cpp"
cmake -S "$work/fill-cxx" -B "$work/build-cxx" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" -DVEXLO_MELONDS_DIR="$melonds" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1 &&
    cmake --build "$work/build-cxx" >"$work/log" 2>&1 ||
    fail "building the example as C++: $(tail -n 20 "$work/log")"
! grep -i "warning" "$work/log" || fail "the example builds with warnings as C++"

cd "$work"
# By hand, exactly as docs/kit.md says (its block under "## By hand"), with the example's source
# as the page's main.c; the packer and the kit's pieces are this build's.
awk '/^## By hand/ { part = 1 } part && /^```sh/ { block = 1; next } block && /^```/ { exit }
     block' "$top/docs/kit.md" >hand.sh
grep -q vexlo-pack hand.sh || fail "docs/kit.md has no build by hand"
sed -i -e "s|^K=.*|K='$kit'|" -e "s|\$VEXLO/build/host/vexlo-pack|'$pack'|" hand.sh
mkdir hand
cp fill/main.c fill/icon.png hand/
(cd hand && VEXLO=$top sh -eu ../hand.sh) >log 2>&1 || fail "the page's build by hand: $(cat log)"
cp hand/mygame.nds hand.nds
# The same source as C++, with the flags the page gives for it.
cxx_flags=$(awk '/^For C\+\+, compile with/ { getline; print; exit }' "$top/docs/kit.md" |
    sed -n 's/^`\([^`]*\)`$/\1/p')
[ -n "$cxx_flags" ] || fail "docs/kit.md gives no C++ flags for the build by hand"
# What keeps the compiler's own small memsets and copies calls of the kit's VRAM-safe routines, as
# the page's compile line has it.
builtin_flags=$(grep -o -e '-fno-builtin[a-z-]*' hand.sh | tr '\n' ' ')
[ -n "$builtin_flags" ] || fail "docs/kit.md's build by hand keeps no memset or memcpy a call"
# The VRAM routines' own test program built by hand at -O2 and -O3 (its sizes known to the
# compiler at odd addresses): every pixel as the check computes it, on both emulators.
for level in 2 3; do
    mkdir "vram-O$level"
    cp "$top/tests/console/vram_routines.c" "vram-O$level/main.c"
    cp fill/icon.png "vram-O$level/"
    sed "s/ -O2 / -O$level /" hand.sh >"vram-O$level.sh"
    (cd "vram-O$level" && VEXLO=$top sh -eu "../vram-O$level.sh") >log 2>&1 ||
        fail "the VRAM routines' program by hand at -O$level: $(cat log)"
done
python3 "$top/tests/console/vram_routines_check.py" "$view" vram-O2/mygame.nds vram-O3/mygame.nds >log 2>&1 ||
    fail "the VRAM routines' program built by hand: $(cat log)"
arm-none-eabi-g++ -mcpu=arm946e-s -marm -DARM9 -O2 -Wall -Wextra -Werror -ffunction-sections \
    -fdata-sections $builtin_flags $cxx_flags \
    -I"$top/platform/include" -I"$top/platform/console/include" -x c++ -c fill/main.c -o cxx.o
arm-none-eabi-gcc -mcpu=arm946e-s -marm -nostartfiles -Wl,--gc-sections -Wl,--no-warn-rwx-segments \
    -T "$kit/arm9.ld" cxx.o "$kit/vexlo-console.o" -o cxx.elf
"$pack" --arm9 cxx.elf --arm7 "$kit/vexlo-arm7.elf" -o cxx.nds --icon fill/icon.png

"$pack" --info build/fill.nds --icon-png cmake-icon.png >info.txt
for field in "title: *FILL" "game code: *HFLA" \
    "English: *fill / The lower screen in one colour / A switches"; do
    grep -q "^$field" info.txt || fail "the ROM's header or banner lacks '$field': $(cat info.txt)"
done
"$pack" --info hand.nds --icon-png hand-icon.png >/dev/null
cmp -s cmake-icon.png hand-icon.png || fail "the two builds carry different icons"
"$pack" --info "$demo" --icon-png demo-icon.png >/dev/null 2>&1 &&
    cmp -s cmake-icon.png demo-icon.png && fail "the example carries the demo's icon, not its own"

# lower_is DUMP COLOUR [UPPER]: the upper screen all UPPER (white by default: its engine is off),
# the lower all COLOUR.
lower_is() {
    python3 - "$1" "$2" "$SCREEN_PIXELS" "${3:-$WHITE}" <<'PY'
import struct, sys
dump, colour, pixels, upper_colour = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4], 0)
d = struct.unpack(f"<{2 * pixels}H", open(dump, "rb").read())
upper, lower = set(d[:pixels]), set(d[pixels:])
if upper != {upper_colour} or lower != {colour}:
    sys.exit(f"{dump}: upper {sorted(hex(p) for p in upper)[:4]}, lower {sorted(hex(p) for p in lower)[:4]}; want upper {upper_colour:#06x}, lower {colour:#06x}")
PY
}
blue=0x7C00 red=0x001F
for rom in build/fill.nds build-cxx/fill.nds hand.nds cxx.nds; do
    for machine in $rom_machines; do
        out=$(echo "$rom" | tr / -)-$machine
        "$view" "$rom" --machine "$machine" --headless --frames 3 --dump "$out-start.raw" >/dev/null
        "$view" "$rom" --machine "$machine" --headless --frames 9 --keys A@4 --dump "$out-a.raw" \
            >/dev/null
        lower_is "$out-start.raw" $blue || fail "$rom on $machine is not blue at first"
        lower_is "$out-a.raw" $red || fail "$rom on $machine is not red after A"
    done
done
# The example's test as data (vexlo_rom_test): its pictures are what the check above computes,
# both tests pass; a planted change (green for red) fails the second with the frame, the first
# differing pixel and a picture of the difference; bad inputs are refused, each saying why.
python3 - "$work/fill/expected/blue.png" "$work/fill/expected/red.png" <<'PY' || fail "examples/fill's expected pictures"
import subprocess, sys
for path, lower in ((sys.argv[1], (0, 0, 255)), (sys.argv[2], (255, 0, 0))):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    w, h = 256, 384
    pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    if len(pixels) != w * h or set(pixels[:w * h // 2]) != {(255, 255, 255)} or set(pixels[w * h // 2:]) != {lower}:
        sys.exit(f"{path}: not white above and {lower} below")
PY
ctest --test-dir "$work/build" >"$work/log" 2>&1 || fail "examples/fill's own tests: $(tail -n 20 "$work/log")"
grep -q "100% tests passed, 0 tests failed out of $(echo $rom_machines | wc -w)" "$work/log" || fail "examples/fill's own tests: $(tail -n 5 "$work/log")"
cp -r "$work/fill" "$work/fill-planted"
sed -i 's/RGB15(31, 0, 0)/RGB15(0, 31, 0)/' "$work/fill-planted/main.c"
! cmp -s "$work/fill/main.c" "$work/fill-planted/main.c" || fail "the planted change changed nothing"
cmake -S "$work/fill-planted" -B "$work/build-planted" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" \
    -DVEXLO_MELONDS_DIR="$melonds" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1 &&
    cmake --build "$work/build-planted" >"$work/log" 2>&1 || fail "building the planted example: $(tail -n 20 "$work/log")"
! ctest --test-dir "$work/build-planted" --output-on-failure >"$work/log" 2>&1 || fail "the planted change passed its test"
for machine in $rom_machines; do
    grep -q "frame 7 differs from $work/fill-planted/expected/red.png: 49152 pixels; the first on the lower screen, (0, 0), is #00ff00 (0x03e0) where the picture has #ff0000 (0x001f)" "$work/log" ||
        fail "the planted change's test said: $(grep differs "$work/log")"
    [ -s "$work/build-planted/fill-test.$machine/red.frame7.diff.png" ] || fail "no picture of the difference on $machine"
done
grep -q "frame 2 differs" "$work/log" && fail "the planted change failed the picture it did not change"
echo "not a picture" >"$work/text.png"
"$pack" --info "$demo" --icon-png "$work/icon32.png" >/dev/null
for case in "2:$work/missing.png|cannot read expected picture $work/missing.png" \
    "2:$work/text.png|not a PNG file" "2:$work/icon32.png|is 32x32, not both screens (256x384" \
    "x:$work/text.png|not FRAME:FILE.png" "2:|not FRAME:FILE.png"; do
    expect=${case%%|*} said=${case#*|}
    ! "$view" build/fill.nds --expect "$expect" >"$work/log" 2>&1 || fail "--expect $expect was taken"
    grep -q -F "$said" "$work/log" || fail "--expect $expect said: $(cat "$work/log")"
done
! "$view" build/fill.nds --frames 5 --expect "7:$work/fill/expected/red.png" >"$work/log" 2>&1 &&
    grep -q -F -- "--expect at frame 7 is past the run's end (--frames 5 runs frames 0 to 4)" "$work/log" ||
    fail "a checkpoint past the run's end said: $(cat "$work/log")"
sed 's/KEYS A@4 EXPECT/KEYS A@4 MACHINES gba EXPECT/' "$work/fill/CMakeLists.txt" >"$work/fill-planted/CMakeLists.txt"
cmake -S "$work/fill-planted" -B "$work/build-planted" >"$work/log" 2>&1 || fail "configuring with MACHINES gba"
! ctest --test-dir "$work/build-planted" --output-on-failure >"$work/log" 2>&1 && grep -q "unknown machine 'gba'" "$work/log" ||
    fail "an unknown machine said: $(tail -n 5 "$work/log")"
sed 's/KEYS A@4 EXPECT/KEYS A@@4 EXPECT/' "$work/fill/CMakeLists.txt" >"$work/fill-planted/CMakeLists.txt"
cmake -S "$work/fill-planted" -B "$work/build-planted" >"$work/log" 2>&1 || fail "configuring with KEYS A@@4"
! ctest --test-dir "$work/build-planted" --output-on-failure >"$work/log" 2>&1 && grep -q "key script item 'A@@4'" "$work/log" ||
    fail "a bad key script said: $(tail -n 5 "$work/log")"
cp "$work/fill/CMakeLists.txt" "$work/fill-planted/CMakeLists.txt"

# build_example NAME [BUILD_TYPE]: examples/NAME copied out of the tree and built there with CMake
# (no build type by default), with no warning, in $work/build-NAME[BUILD_TYPE].
build_example() {
    [ -d "$work/$1" ] || cp -r "$top/examples/$1" "$work/$1"
    cmake -S "$work/$1" -B "$work/build-$1${2:-}" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" \
        -DVEXLO_TILES="$tiles" \
        ${2:+-DCMAKE_BUILD_TYPE=$2} -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" \
        >"$work/log" 2>&1 && cmake --build "$work/build-$1${2:-}" >"$work/log" 2>&1 ||
        fail "building examples/$1 ${2:-}: $(tail -n 20 "$work/log")"
    ! grep -i "warning" "$work/log" || fail "examples/$1 builds with warnings ${2:-}"
}

# examples/flip, in C++: two banks as a double buffer, made by DMA fill and copy; blue, red after
# A, blue after A again, on both emulators.
build_example flip
for machine in $rom_machines; do
    for keys in "" A@4 A@4,A@10; do
        "$view" "$work/build-flip/flip.nds" --machine "$machine" --headless --frames 14 \
            ${keys:+--keys "$keys"} --dump "$work/flip.raw" >/dev/null
        case $keys in A@4) want=$red ;; *) want=$blue ;; esac
        lower_is "$work/flip.raw" "$want" || fail "examples/flip on $machine after '$keys'"
    done
done

# examples/box: a box moved a pixel a frame and erased each time, where an optimiser makes the
# erase a memset from a 2-aligned pixel: built in C with CMake at -O2 (no build type) and -O3
# (Release), and by hand as C++ at -O2 and -O3; on both emulators, the box exactly where ten moves
# right, 120 left (wrapping) and 100 up and left (wrapping twice) take it, and nothing else lit.
# box_at DUMP X Y: the lower screen black but for the 40x24 yellow box at (X, Y), wrapped.
box_at() {
    python3 - "$1" "$2" "$3" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" <<'PY'
import struct, sys
dump, x0, y0, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
lower = struct.unpack(f"<{w * h}H", open(dump, "rb").read()[2 * w * h:])
box = {((y0 + r) % h) * w + (x0 + c) % w for r in range(24) for c in range(40)}
wrong = [i for i, p in enumerate(lower) if p != (0x03FF if i in box else 0)]
if wrong:
    i = wrong[0]
    sys.exit(f"{dump}: {len(wrong)} pixels wrong, the first ({i % w}, {i // w}) is {lower[i]:#06x}; the box belongs at ({x0}, {y0})")
PY
}
build_example box
build_example box Release
for level in 2 3; do
    arm-none-eabi-g++ -mcpu=arm946e-s -marm -DARM9 -O$level -Wall -Wextra -Werror -ffunction-sections \
        -fdata-sections $builtin_flags $cxx_flags \
        -I"$top/platform/include" -I"$top/platform/console/include" -x c++ -c box/main.c -o box.o &&
        arm-none-eabi-gcc -mcpu=arm946e-s -marm -nostartfiles -Wl,--gc-sections \
            -Wl,--no-warn-rwx-segments -T "$kit/arm9.ld" box.o "$kit/vexlo-console.o" -o box.elf &&
        "$pack" --arm9 box.elf --arm7 "$kit/vexlo-arm7.elf" -o "box-cxx-O$level.nds" ||
        fail "building examples/box by hand as C++ at -O$level"
done
for rom in build-box/box.nds build-boxRelease/box.nds box-cxx-O2.nds box-cxx-O3.nds; do
    for machine in $rom_machines; do
        for move in "RIGHT@2-11 118 84" "LEFT@2-121 244 84" "UP+LEFT@2-101 8 176"; do
            set -- $move
            "$view" "$rom" --machine "$machine" --headless --frames 130 --keys "$1" --dump box.raw >/dev/null
            box_at box.raw "$2" "$3" || fail "examples/box ($rom) on $machine after $1"
        done
    done
done

# examples/both, in C++: a picture on each screen (bank A and the sub engine's bitmap), swapped
# by A, on both emulators.
build_example both
for machine in $rom_machines; do
    "$view" "$work/build-both/both.nds" --machine "$machine" --headless --frames 10 --dump both.raw >/dev/null
    lower_is both.raw $blue $red || fail "examples/both on $machine: not red above and blue below"
    "$view" "$work/build-both/both.nds" --machine "$machine" --headless --frames 10 --keys A@4 \
        --dump both.raw >/dev/null
    lower_is both.raw $red $blue || fail "examples/both on $machine: not swapped after A"
done

# examples/text: text and numbers drawn in the kit's font as printf formats them, on both
# emulators (text_check.py).
build_example text
python3 "$top/tests/console/text_check.py" "$view" "$work/build-text/text.nds" \
    "$top/platform/common/font.h" || fail "examples/text"

# examples/tick: a timer's interrupt, through a handler of the program's own, counts tenths of a
# second; after N frames the lower screen shows as many white columns as tenths have passed (the
# last one may not be shown yet), and nothing else, on both emulators. A press of A in frame S
# stops the count at the tenths of S and the frame or two the press takes to arrive.
build_example tick
for machine in $rom_machines; do
    for run in 120:0 300:0 300:100; do
        frames=${run%:*} stop=${run#*:}
        keys=
        [ "$stop" -eq 0 ] || keys="--keys A@$stop"
        "$view" "$work/build-tick/tick.nds" --machine "$machine" --headless --frames "$frames" \
            $keys --dump tick.raw >/dev/null
        python3 - tick.raw "$frames" "$stop" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$WHITE" \
            "$BUS_CLOCK_HZ" "$FRAME_BUS_CYCLES" <<'PY' || fail "examples/tick on $machine, $run"
import struct, sys
dump, frames, stop, w, h, white, clock, frame = sys.argv[1], *map(lambda v: int(v, 0), sys.argv[2:])
lower = struct.unpack(f"<{w * h}H", open(dump, "rb").read()[2 * w * h:])
lit = sum(1 for x in range(w) if lower[x])
if any(lower[y * w + x] != (white if x < lit else 0) for y in range(h) for x in range(w)):
    sys.exit(f"{dump}: not {lit} whole white columns from the left on black")
tenths = lambda f: int(f * frame / clock * clock / 1024 / 3273)
low, high = (tenths(frames) - 1, tenths(frames)) if not stop else (tenths(stop), tenths(stop + 3))
if not low <= lit <= high:
    sys.exit(f"{dump}: {lit} tenths counted after {frames} frames (A at {stop}), not {low} to {high}")
PY
    done
done

# examples/scroll, examples/sprites and examples/picture (its PNGs turned into tiles by
# vexlo_tiles): the 2D engines' backgrounds and sprites, every pixel against the engines' model on
# both emulators (engines_check.py).
build_example scroll
build_example sprites
build_example picture
python3 "$top/tests/kit/engines_check.py" "$view" "$work/build-scroll/scroll.nds" \
    "$work/build-sprites/sprites.nds" "$work/build-picture/picture.nds" "$top/examples/picture" \
    >log 2>&1 || fail "the 2D engines: $(grep FAIL log)"
# A picture the converter cannot take: refused, naming why, with nothing written.
mkdir "$work/tiles-out"
if "$tiles" "$top/examples/picture/walker.png" --name walker --output-dir "$work/tiles-out" \
    --sprite 24x16 2>"$work/err"; then
    fail "vexlo-tiles took a sheet of 24x16 frames"
fi
grep -q "24x16 is none of the console's sizes" "$work/err" || fail "vexlo-tiles said: $(cat "$work/err")"
[ -z "$(ls -A "$work/tiles-out")" ] || fail "vexlo-tiles left files after refusing: $(ls "$work/tiles-out")"

# examples/touch: X, Y, the lid and the pen through the companion, and touches drawn where they
# fall, on both emulators (touch_check.py).
build_example touch
python3 "$top/tests/kit/touch_check.py" "$view" "$work/build-touch/touch.nds" >log 2>&1 ||
    fail "examples/touch: $(grep FAIL log)"
# Its page: the mouse and a finger on the lower screen, and its X button, in both browsers.
if [ -d "$modules" ]; then
    for browser in chromium firefox; do
        node "$top/tests/web/touch_page.mjs" "$browser" "$work/build-touch/web" "$modules" \
            "$top/tools/web/serve.py" >"$work/page.log" 2>&1 ||
            [ $? -eq 77 ] || fail "examples/touch's page in $browser: $(grep -v '" [0-9]* -$' "$work/page.log" | tail -n 20)"
        grep -v '" [0-9]* -$' "$work/page.log"
    done
fi

# The example's web page, built with it: the program's own words and keys, run in a browser.
[ -f "$work/build/web/index.html" ] || fail "the example's build made no web page in build/web"
grep -q 'rom\.[0-9a-f]*\.nds' "$work/build/web/index.html" || fail "the example's page has no ROM"
cmp -s "$work/build/fill.nds" "$(ls "$work"/build/web/rom.*.nds)" || fail "the page's ROM is not fill.nds"
if [ -d "$modules" ]; then
    node "$top/tests/web/kit_page.mjs" "$work/build/web" "$modules" "$top/tools/web/serve.py" \
        "fill: one colour on a Nintendo DS" >"$work/page.log" 2>&1 ||
        [ $? -eq 77 ] || fail "the example's page: $(grep -v '" [0-9]* -$' "$work/page.log" | tail -n 20)"
    grep -v '" [0-9]* -$' "$work/page.log"
fi

# What the kit's functions cannot build is refused at configure time, saying why, and a title
# that the header changes is warned of: each case the example (fill, unless named) with one
# change (FROM|TO|SAID).
cp -r "$top/examples/fill" "$work/fill-web"
configure_changed() {
    example=${3:-fill} into=$work/fill-web
    [ "$example" = fill ] || into=$work/$example
    sed "s/$1/$2/" "$top/examples/$example/CMakeLists.txt" >"$into/CMakeLists.txt"
    rm -rf "$work/build-web"
    cmake -S "$into" -B "$work/build-web" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" \
        -DVEXLO_TILES="$tiles" -DVEXLO_MELONDS_DIR="$melonds" \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1
}
# CMake wraps its messages: the lines joined.
said() { tr -s '\n ' '  ' <"$work/log" | grep -q -F "$1"; }
for case in "KEYS A|KEYS A Q|no console key 'Q'" "KEYS A|KEYS A A|a key named twice" \
    "KEYS A|KEYS A TOUCH|no console key 'TOUCH'" "ROM fill-rom|ROM fill|is not made by vexlo_rom" \
    "ROM fill-rom|ROM nothing|is no target" "KEYS A)|)|ROM, TITLE and KEYS are required" \
    "GAME_CODE HFLA|GAME_CODE hfla|GAME_CODE 'hfla' is not 4 capitals or digits" \
    "TITLE FILL|TITLE FILL-TOO-LONG|TITLE 'FILL-TOO-LONG' is not at most 12" \
    "(fill main.c)|(fill main.cpp)|main.cpp is C++, and the project has not enabled C++" \
    "OUTPUT web|OUTPUT .|or a folder above it, which the site would replace" \
    "OUTPUT web|OUTPUT ..|or a folder above it, which the site would replace" \
    "OUTPUT web|OUTPUT \${CMAKE_CURRENT_SOURCE_DIR}|or a folder above it, which the site would replace" \
    "OUTPUT web|OUTPUT vexlo|or a folder above it, which the site would replace" \
    "OUTPUT web|OUTPUT vexlo\/web|is in the kit's own build folder" \
    "TITLE FILL|TITLE \"\"|TITLE is given no value" "TITLE FILL|TITLE \${UNSET}|TITLE is given no value" \
    "GAME_CODE HFLA|GAME_CODE \"\"|GAME_CODE is given no value" \
    "ICON \${CMAKE_CURRENT_SOURCE_DIR}\/icon.png|ICON \"\"|ICON is given no value" \
    "OUTPUT fill.nds|OUTPUT newdir\/|names a folder: name the ROM's file" \
    "icon.png|nothere.png|nothere.png does not exist: make it, or leave ICON out" \
    "GAME_CODE HFLA|GAME_CODE HF|or \"####\" for homebrew's (quoted" \
    "7 expected\/red.png)|7)|EXPECT takes pairs of a frame and a picture" \
    "EXPECT 2 |EXPECT x |EXPECT's frame 'x' is not a whole number" \
    "7 expected\/red.png)|7 ..)|EXPECT's picture" "2 expected\/blue.png|2 .|EXPECT's picture" \
    "KEYS A@4 EXPECT|KEYS \"\" EXPECT|vexlo_rom_test(fill-test): KEYS is given no value" \
    "OUTPUT web|OUTPUT \"\"|vexlo_web(fill-web): OUTPUT is given no value" \
    "OUTPUT fill.nds|OUTPUT \"\"|OUTPUT is given no value (an empty string, or a variable that is not set): give it one Call" \
    "GAME_CODE HFLA|GAME_CODE HFLA LOGO \"\"|LOGO is given no value (an empty string, or a variable that is not set): give it one, or leave LOGO out for the default"; do
    from=${case%%|*} rest=${case#*|}
    to=${rest%%|*} message=${rest#*|}
    ! configure_changed "$from" "$to" || fail "the example with '$to' for '$from' configured"
    said "$message" || fail "the example with '$to' said: $(tail -n 20 "$work/log")"
done
# vexlo_tiles's arguments, on examples/picture.
for case in "PICTURE land.png|PICTURE .|is a folder, not a file: name the file" \
    "land PICTURE land.png|land PICTURE nothere.png|nothere.png does not exist: make it" \
    "SPRITE 16x16|SPRITE ..|SPRITE '..' is no WxH" "COLOURS 256|COLOURS 255|COLOURS '255' is neither" \
    "PALETTE 15|PALETTE 16|PALETTE '16' is none of the 16" \
    "PICTURE land.png|PICTURE \"\"|PICTURE is given no value (an empty string, or a variable that is not set): give it one Call" \
    "vexlo_tiles(picture land|vexlo_tiles(. land|'.' is no target" \
    "vexlo_tiles(picture land|vexlo_tiles(picture 9land|'9land' is no C name"; do
    from=${case%%|*} rest=${case#*|}
    to=${rest%%|*} message=${rest#*|}
    ! configure_changed "$from" "$to" picture || fail "examples/picture with '$to' for '$from' configured"
    said "$message" || fail "examples/picture with '$to' said: $(tail -n 20 "$work/log")"
done
cp "$top/examples/picture/CMakeLists.txt" "$work/picture/CMakeLists.txt"
# Nothing of the project is lost to a refused OUTPUT.
[ -f "$work/fill-web/main.c" ] && [ -f "$work/fill-web/CMakeLists.txt" ] || fail "a refused OUTPUT lost the project's files"
# A folder of the user's where the site goes is left as it was, and the build says so.
configure_changed "OUTPUT web" "OUTPUT mine" || fail "OUTPUT mine: $(tail -n 20 "$work/log")"
mkdir -p "$work/build-web/mine" && echo "keep me" >"$work/build-web/mine/notes.txt"
! cmake --build "$work/build-web" >"$work/log" 2>&1 || fail "a site was built over a folder of the user's"
said "is a folder, and not a site this build made" || fail "a site over a folder of the user's said: $(tail -n 20 "$work/log")"
[ "$(cat "$work/build-web/mine/notes.txt")" = "keep me" ] || fail "the user's folder lost its file"
rm -rf "$work/build-web/mine"
cmake --build "$work/build-web" >"$work/log" 2>&1 || fail "building the site where the user's folder was: $(tail -n 20 "$work/log")"
cmake --build "$work/build-web" --target fill-web >"$work/log" 2>&1 && touch "$work/fill-web/main.c" &&
    cmake --build "$work/build-web" >"$work/log" 2>&1 || fail "building the site again over its own: $(tail -n 20 "$work/log")"
[ -f "$work/build-web/mine/.vexlo-site" ] || fail "the site carries no marker"
configure_changed "TITLE FILL" "TITLE Fill" || fail "a title in lower case: $(tail -n 20 "$work/log")"
said "TITLE 'Fill' goes into the header upper case, as 'FILL'" ||
    fail "a title in lower case said: $(tail -n 20 "$work/log")"
configure_changed 'BANNER_TITLE "fill;' 'BANNER_TITLE "fill\nmore;' &&
    fail "a banner title with a line break configured"
said "BANNER_TITLE holds a line break" || fail "a banner title with a line break said: $(tail -n 20 "$work/log")"
# vexlo_rom passes its arguments as given: a title CMake would take for false, a ';' inside one,
# a generator expression's text.
for title in OFF 'A;B' '$<1:X>'; do
    configure_changed "TITLE FILL" "TITLE \"$title\"" && cmake --build "$work/build-web" >"$work/log" 2>&1 ||
        fail "the example titled '$title': $(tail -n 20 "$work/log")"
    "$pack" --info "$work/build-web/fill.nds" | grep -q -x "title: *$title" ||
        fail "the example titled '$title' has: $("$pack" --info "$work/build-web/fill.nds" | grep '^title')"
done
# A folder whose path holds '$' builds, and its map is written.
mkdir "$work/dollar\$"
cp -r "$top/examples/box" "$work/dollar\$/box"
cmake -S "$work/dollar\$/box" -B "$work/dollar\$/build" -G Ninja -DVEXLO_DIR="$top" -DVEXLO_PACK="$pack" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" >"$work/log" 2>&1 &&
    cmake --build "$work/dollar\$/build" >"$work/log" 2>&1 || fail "a folder with '\$' in its path: $(tail -n 20 "$work/log")"
[ -f "$work/dollar\$/build/box.nds" ] && [ -f "$work/dollar\$/build/box.map" ] ||
    fail "a folder with '\$' in its path made no ROM or no map"
# A folder first configured without the toolchain file keeps the host's compiler: said so.
rm -rf "$work/build-later"
! cmake -S "$work/fill" -B "$work/build-later" -G Ninja -DVEXLO_DIR="$top" >"$work/log" 2>&1 ||
    fail "the example configured without the toolchain file"
! cmake -S "$work/fill" -B "$work/build-later" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-none-eabi.cmake" \
    >"$work/log" 2>&1 || fail "a folder first configured without the toolchain file configured"
said "was first configured without the toolchain file, which CMake then keeps: remove the folder" ||
    fail "a folder first configured without the toolchain file said: $(tail -n 20 "$work/log")"

echo "the example built out of the tree with CMake and by hand (C and C++), blue then red after A in melonDS and DeSmuME; its page runs in a browser; examples/flip flips its banks; examples/box moves and erases its box exactly; examples/tick counts its timer; examples/both fills both screens; examples/text writes what printf would; examples/touch shows every input; examples/scroll, examples/sprites and examples/picture show the engines' backgrounds and sprites as the model composes them"
