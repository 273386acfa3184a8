#!/usr/bin/env python3
"""A ROM packed with a user's icon, as a desktop's file manager shows it: Debian's
gnome-nds-thumbnailer must show that icon, four coloured quadrants and a transparent corner,
and not the demo's segment.

    thumbnail_icon_check.py PACK ARM9_ELF ARM7_ELF"""
import struct
import subprocess
import sys
import tempfile
import zlib

from thumbnail import thumbnail

pack, arm9, arm7 = sys.argv[1:4]
quadrants = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (255, 255, 0)}
with tempfile.TemporaryDirectory() as work:
    icon, rom = f"{work}/icon.png", f"{work}/mine.nds"
    rows = b""
    for y in range(32):
        rows += b"\0"  # no filter
        for x in range(32):
            rows += bytes((0, 0, 0, 0)) if x < 4 and y < 4 else bytes(quadrants[x // 16, y // 16]) + b"\xff"
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data)))
    with open(icon, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    subprocess.run([pack, "--arm9", arm9, "--arm7", arm7, "-o", rom, "--icon", icon], check=True)
    width, height, pixel = thumbnail(rom, 32)

if (width, height) != (32, 32):
    sys.exit(f"the thumbnail is {width}x{height}, not 32x32")
for (qx, qy), want in quadrants.items():
    x, y = 16 * qx + 8, 16 * qy + 8
    got = pixel(x, y)
    if got[3] < 128 or any(abs(a - b) > 8 for a, b in zip(got, want)):
        sys.exit(f"thumbnail pixel ({x}, {y}) is {got}, the icon's is {want}")
if pixel(1, 1)[3] > 0:
    sys.exit(f"the icon's transparent corner is {pixel(1, 1)} in the thumbnail")
print(f"{rom}: the thumbnail shows the given icon")
