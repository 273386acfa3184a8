#!/usr/bin/env python3
"""Checks a PNG of both screens (as the window or a screenshot shows them) against an expected
picture, PICTURES_DIR/PICTURE.screens as vexlo-make-pictures (tests/pictures) wrote it.

    check_picture.py IMAGE.png SCALE PICTURE PICTURES_DIR

PICTURE is one of the pictures the tests know (tests/support/pictures.h), as their files in
PICTURES_DIR name them: aliased, antialiased or blank (the lower screen all black).

Decodes with ImageMagick's convert; every console pixel must be a uniform SCALE x SCALE square,
and each 8-bit channel >> 3 must give the console's 5-bit level (exact for any widening that
keeps the top five bits)."""
import pathlib
import struct
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "facts"))
from console_facts import SCREEN_HEIGHT, SCREEN_WIDTH  # noqa: E402

image, scale, which, pictures = sys.argv[1], int(sys.argv[2]), sys.argv[3], pathlib.Path(sys.argv[4])
names = sorted(p.stem for p in pictures.glob("*.screens"))
if which not in names:
    sys.exit(f"{which}: not a picture ({', '.join(names)})")
columns, rows = SCREEN_WIDTH, 2 * SCREEN_HEIGHT
width, height = columns * scale, rows * scale
size = subprocess.run(["identify", "-format", "%w %h", image], check=True, capture_output=True,
                      text=True).stdout.split()
if [int(v) for v in size] != [width, height]:
    sys.exit(f"{image}: {size[0]}x{size[1]}, want {width}x{height}")
rgb = subprocess.run(["convert", image, "-depth", "8", "rgb:-"], check=True,
                     capture_output=True).stdout

dump = (pictures / f"{which}.screens").read_bytes()
want = struct.unpack(f"<{columns * rows}H", dump)

wrong = []
for py in range(height):
    for px in range(width):
        i = 3 * (py * width + px)
        r, g, b = rgb[i] >> 3, rgb[i + 1] >> 3, rgb[i + 2] >> 3
        if r | g << 5 | b << 10 != want[(py // scale) * columns + px // scale]:
            wrong.append((px // scale, py // scale))
if wrong:
    sys.exit(f"{image}: {len(wrong)} image pixels differ from the {which} picture, "
             f"first at console pixel {wrong[0]}")
print(f"{image}: the {which} picture at scale {scale}")
