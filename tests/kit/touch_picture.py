#!/usr/bin/env python3
"""Whether a picture of examples/touch shows exactly the 3x3 dots at the pixels given (X:Y) on the
lower screen, nothing else lit there, and the pen's box unlit. From a window's capture at a scale
(a PNG, both screens stacked) or from a --dump (scale 1).

    touch_picture.py [--dump] PICTURE SCALE X:Y...
"""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "facts"))
from console_facts import SCREEN_HEIGHT as H, SCREEN_PIXELS as PIXELS, SCREEN_WIDTH as W  # noqa: E402

# The pen's box on the upper screen, and the colour it has while no pen is down.
PEN_BOX, UNLIT = (8 + 3 * 40 + 16, 8 + 16), 4 | 4 << 5 | 4 << 10


def from_png(path, scale):
    """Both screens as 15-bit pixels, each console pixel read at its middle."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    width = len(raw) // 3 // (2 * H * scale)
    def at(x, y):
        i = 3 * ((y * scale + scale // 2) * width + x * scale + scale // 2)
        return raw[i] >> 3 | (raw[i + 1] >> 3) << 5 | (raw[i + 2] >> 3) << 10
    return [at(x, y) for y in range(2 * H) for x in range(W)]


def main(argv):
    dump = argv[1:2] == ["--dump"]
    args = argv[2:] if dump else argv[1:]
    if len(args) < 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    path, scale, dots = args[0], int(args[1]), [tuple(map(int, d.split(":"))) for d in args[2:]]
    if dump:
        with open(path, "rb") as f:
            pixels = list(struct.unpack(f"<{2 * PIXELS}H", f.read()))
    else:
        pixels = from_png(path, scale)
    lit = {(x + dx, y + dy) for x, y in dots for dx in (-1, 0, 1) for dy in (-1, 0, 1)
           if 0 <= x + dx < W and 0 <= y + dy < H}
    lower = pixels[PIXELS:]
    wrong = [(i % W, i // W) for i in range(PIXELS) if bool(lower[i]) != ((i % W, i // W) in lit)]
    if wrong:
        sys.exit(f"{len(wrong)} pixels of the lower screen wrong, the first {wrong[0]}")
    box = pixels[PEN_BOX[1] * W + PEN_BOX[0]]
    if box != UNLIT:
        sys.exit(f"the pen's box is {box:#06x}: the pen is still down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
