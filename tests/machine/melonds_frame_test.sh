#!/bin/sh
# The melonDS frame as the frontend reads it at the pinned place is the core's own screenshot of
# it, pixel for pixel; the pinned place is the one the record finder finds; and a frontend whose
# pin is wrong says so instead of showing nothing.
#   melonds_frame_test.sh NODE MELONDS_DIR ROM
set -eu
node=$1 core=$2 rom=$3
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$top/tools/facts/console_facts.sh"

"$node" "$top/tools/machine/pin.mjs" check "$core" "$rom" "$work/out" >"$work/said" 2>&1 ||
    fail "the record finder: $(cat "$work/said")"
cat "$work/said"
convert "$work/out/screenshot.png" -depth 8 rgb:"$work/out/screenshot.rgb" ||
    fail "the core's screenshot is no picture ImageMagick reads"
python3 - "$work/out" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" <<'PY' || fail "the frame read is not the core's screenshot"
import struct, sys
out, w, h = sys.argv[1], int(sys.argv[2]), 2 * int(sys.argv[3])
frame = struct.unpack(f"<{w * h}H", open(f"{out}/frame.raw", "rb").read())
rgb = open(f"{out}/screenshot.rgb", "rb").read()
if len(rgb) != 3 * w * h:
    sys.exit(f"the screenshot has {len(rgb) // 3} pixels, not {w}x{h}")
# The core widens each 5-bit channel to 8 bits; its top 5 are the console's.
shot = [(rgb[3 * i] >> 3) | (rgb[3 * i + 1] >> 3) << 5 | (rgb[3 * i + 2] >> 3) << 10 for i in range(w * h)]
wrong = [i for i in range(w * h) if frame[i] != shot[i]]
if wrong:
    i = wrong[0]
    sys.exit(f"{len(wrong)} pixels differ, the first at ({i % w}, {i // w}): {frame[i]:#06x} read, "
             f"{shot[i]:#06x} in the screenshot")
colours = len(set(frame))
if colours < 3:
    sys.exit(f"the frame has {colours} colours: no anti-aliased segment to compare")
print(f"the frame read at the pinned place is the core's screenshot, all {w * h} pixels "
      f"({colours} colours)")
PY

# A frontend pinned one word off: the harness stops at the first frame and says why.
mkdir -p "$work/tree/tools"
cp -R "$top/tools/machine" "$top/tools/facts" "$work/tree/tools/"
eval "$("$node" "$top/tools/machine/pin.mjs" shell)"
off=$(printf '0x%X' $((melonds_frame_record + 4)))
sed -i "s/^export const FRAME_RECORD = .*/export const FRAME_RECORD = $off;/" \
    "$work/tree/tools/machine/melonds-pin.mjs"
if echo 0 | "$node" "$work/tree/tools/machine/run-melonds.mjs" "$core" "$rom" >/dev/null 2>"$work/err"; then
    fail "a frontend pinned at the wrong place ran"
fi
grep -q "this is not the pinned core: its frame record is not at $off" "$work/err" ||
    fail "a frontend pinned at the wrong place said: $(cat "$work/err")"
echo "pinned at the wrong place, the harness says: $(cat "$work/err")"
