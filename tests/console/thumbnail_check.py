#!/usr/bin/env python3
"""The ROM as a desktop's file manager shows it: Debian's gnome-nds-thumbnailer must read its
icon, and the thumbnail must be the demo's segment in greys on black.

    thumbnail_check.py ROM"""
import sys

from thumbnail import thumbnail

rom = sys.argv[1]
width, height, pixel = thumbnail(rom, 64)
greys = set()
for y in range(height):
    for x in range(width):
        r, g, b, a = pixel(x, y)
        if a and not r == g == b:
            sys.exit(f"thumbnail pixel ({x}, {y}) is not grey: {(r, g, b)}")
        if a and r:
            greys.add(r)
if len(greys) < 8:
    sys.exit(f"thumbnail holds {len(greys)} greys, want at least 8")
# The segment runs from near the top-left corner down to the right; the other corners stay black.
s = width / 32
lit = lambda x, y: pixel(int(x * s), int(y * s))[0] > 0
if not (lit(1, 1) or lit(1, 2)) or not (lit(30, 24) or lit(30, 25)) or not lit(15, 12):
    sys.exit("the thumbnail does not show the segment from (1, 1) to (30, 24) of the icon")
if lit(31, 0) or lit(0, 31):
    sys.exit("the thumbnail is lit off the segment")
print(f"{rom}: a {width}x{height} thumbnail of the segment in {len(greys)} greys")
