#!/usr/bin/env python3
"""Writes the pictures the demo can show, from the closed forms of the two rasterisers'
definitions on the demo segment, so that no code under test produces its own expectations. Every
check reads these files: the C++ tests, the window and PNG checks (Python) and the web page's
check (JavaScript).

    make_pictures.py IO_H OUT_DIR

IO_H is platform/include/nds/io.h, for the screen's size. In OUT_DIR:

aliased.txt      one "x y" line per pixel of the plain line, in drawing order;
antialiased.txt  one "x y upper lower" line per column of the anti-aliased line: the upper
                 pixel's row and the grey levels of the pixels at (x, y) and at (x, y + 1);
NAME.screens     for aliased, antialiased and blank (all black): both screens as the console
                 shows them, the upper one white (its engine is off) and the lower one the
                 picture, in the both-screens dump format (vexlo-view --dump): 15-bit pixels,
                 upper screen first, as little-endian 16-bit words;
screen.json      the screen's size, {"width": ..., "height": ...}, for the checks."""
import json
import pathlib
import re
import struct
import sys

io_h, out = pathlib.Path(sys.argv[1]).read_text(), pathlib.Path(sys.argv[2])
WIDTH, HEIGHT = (int(re.search(rf"#define SCREEN_{side} (\d+)", io_h).group(1))
                 for side in ("WIDTH", "HEIGHT"))
WHITE = 0x7FFF
xi, xf, yi, yf = 5, 200, 5, 160
dx, dy = xf - xi, yf - yi

aliased = [(xi + i, yi + (dx // 2 + i * dy) // dx) for i in range(dx + 1)]
assert aliased[:12] == [(5, 5), (6, 6), (7, 7), (8, 7), (9, 8), (10, 9), (11, 10), (12, 11),
                        (13, 11), (14, 12), (15, 13), (16, 14)]
assert aliased[-6:] == [(195, 156), (196, 157), (197, 158), (198, 158), (199, 159), (200, 160)]

grad = (dy * 256) // dx
assert grad == 203
columns = []
for i in range(dx + 1):
    v = yi * 256 + (grad >> 1) + i * grad
    c2 = ((v & 0xFF) * 31) >> 8
    columns.append((xi + i, v >> 8, 31 - c2, c2))
assert columns[0] == (5, 5, 19, 12) and columns[-1] == (200, 160, 31, 0)


def grey(level):
    """A grey level of 0-31 in each of the three 5-bit channels."""
    return level | level << 5 | level << 10


def screens(lower):
    """Both screens: the upper one white, the lower one black but for lower {(x, y): pixel}."""
    pixels = [WHITE] * (WIDTH * HEIGHT) + [0] * (WIDTH * HEIGHT)
    for (x, y), p in lower.items():
        pixels[(HEIGHT + y) * WIDTH + x] = p
    return struct.pack(f"<{len(pixels)}H", *pixels)


antialiased = {}
for x, y, upper, under in columns:
    antialiased[(x, y)] = grey(upper)
    antialiased[(x, y + 1)] = grey(under)

out.mkdir(parents=True, exist_ok=True)
(out / "aliased.txt").write_text("".join(f"{x} {y}\n" for x, y in aliased))
(out / "antialiased.txt").write_text("".join(f"{x} {y} {a} {b}\n" for x, y, a, b in columns))
(out / "aliased.screens").write_bytes(screens({p: WHITE for p in aliased}))
(out / "antialiased.screens").write_bytes(screens(antialiased))
(out / "blank.screens").write_bytes(screens({}))
(out / "screen.json").write_text(json.dumps({"width": WIDTH, "height": HEIGHT}) + "\n")
