#!/usr/bin/env python3
"""examples/text booted in both emulators: every cell of the lower screen as the kit's font
(platform/common/font.h, read from there) draws what C's printf makes of the example's formats,
here Python's % formatting, white on blue; the frame count in the last row goes up from one run to
a longer one.

    text_check.py VIEWER ROM FONT_HEADER
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "..", "tools", "facts"), os.path.join(here, "..", "support")]
from console_facts import SCREEN_HEIGHT as H, SCREEN_WIDTH as W, WHITE as INK  # noqa: E402
from machines import machines  # noqa: E402

CELL_W, CELL_H = 6, 8
COLUMNS, ROWS = W // CELL_W, H // CELL_H
PAPER = 16 << 10  # the example's RGB15(0, 0, 16)

# What examples/text draws: (column, row, text), each as printf would format it.
LINES = [
    (0, 0, "vexlo's kit: text & numbers"),
    (0, 2, "SCORE %05d  HI %d" % (42, -2147483648)),
    (0, 3, "%x %X %#06x/%-4d/%+d" % (255, 0xBEEF, 0x1F, -7, 5)),
    (0, 4, "%s %c 100%% %d" % ("ok", "!", 4000000000)),
    (0, 5, "%d %s [\\]^_ <=>?@" % (10, "ABCDEFG")),
    (COLUMNS - 3, 7, "EDGE"),
]


def font(header):
    text = open(header).read()
    glyphs = re.findall(r'\{("[.#]{5}"(?:, "[.#]{5}"){6})\}', text)
    if len(glyphs) != 64:
        sys.exit(f"{header}: {len(glyphs)} glyphs, not 64")
    return [[row.strip('"') for row in g.split(", ")] for g in glyphs]


def cell_pixels(glyphs, ch):
    c = ch.upper() if "a" <= ch <= "z" else ch
    g = ord(c) - 32 if 32 <= ord(c) < 96 else ord("?") - 32
    return [[INK if y < 7 and x < 5 and glyphs[g][y][x] == "#" else PAPER for x in range(CELL_W)]
            for y in range(CELL_H)]


def lower_of(viewer, rom, machine, frames, work):
    dump = os.path.join(work, "dump")
    subprocess.run([viewer, rom, "--machine", machine, "--headless", "--frames", str(frames), "--dump", dump],
                   check=True, capture_output=True, timeout=300)
    data = open(dump, "rb").read()
    return struct.unpack(f"<{W * H}H", data[2 * W * H:])


def read_row(glyphs, lower, row):
    """The row's text, each cell matched against every glyph ('#' where none matches)."""
    text = ""
    for column in range(COLUMNS):
        cell = [[lower[(row * CELL_H + y) * W + column * CELL_W + x] for x in range(CELL_W)] for y in range(CELL_H)]
        match = [chr(32 + g) for g in range(64) if cell_pixels(glyphs, chr(32 + g)) == cell]
        text += match[0] if match else "#"
    return text.rstrip()


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    viewer, rom, header = argv[1:]
    glyphs = font(header)
    want = [PAPER] * (W * H)
    for column, row, text in LINES:
        for i, ch in enumerate(text[:COLUMNS - column]):
            for y, line in enumerate(cell_pixels(glyphs, ch)):
                for x, p in enumerate(line):
                    want[(row * CELL_H + y) * W + (column + i) * CELL_W + x] = p
    last = (ROWS - 1) * CELL_H * W
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for machine, _ in machines(viewer):
            counts = []
            for frames in (20, 40):
                lower = lower_of(viewer, rom, machine, frames, work)
                wrong = [i for i in range(last) if lower[i] != want[i]]
                if wrong:
                    i = wrong[0]
                    row = i // W // CELL_H
                    print(f"FAIL: {machine}: {len(wrong)} pixels wrong; row {row} reads "
                          f"{read_row(glyphs, lower, row)!r}")
                    failed += 1
                said = read_row(glyphs, lower, ROWS - 1)
                m = re.fullmatch(r"FRAME +(\d+)", said)
                if not m:
                    print(f"FAIL: {machine}: the last row reads {said!r}")
                    failed += 1
                    continue
                counts.append(int(m.group(1)))
            if len(counts) == 2 and not 0 < counts[0] < counts[1] < 40:
                print(f"FAIL: {machine}: the frame count read {counts} after 20 and 40 frames")
                failed += 1
            elif len(counts) == 2:
                print(f"{machine}: every line as printf makes it; the frame count {counts[0]}, then {counts[1]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
