#!/usr/bin/env python3
"""examples/touch on every machine that takes a touch, through key scripts: the boxes lit for X, Y,
the lid and the pen as the script holds them in the frame its last picture shows, a 3x3 white dot
on the lower screen at every pixel it touched, and the controller's readings under the boxes those
of the last touch (checked against the touched pixel through each emulator's own calibration).
Every pixel of both screens is compared. melonDS draws its cursor over the lower screen in a frame
that touches it, so no script touches in the frame whose picture is compared.

    touch_check.py VIEWER ROM
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "facts"))
from console_facts import SCREEN_HEIGHT as H, SCREEN_PIXELS as PIXELS, SCREEN_WIDTH as W, WHITE  # noqa: E402
from scripts import compare, held, run  # noqa: E402
from machines import machines  # noqa: E402

BOX, GAP, BITS_ROW, CELL = 32, 8, 56, 4
GREY, DIM = 4 | 4 << 5 | 4 << 10, 8 | 8 << 5 | 8 << 10
LIT = {"X": 31, "Y": 31 << 5, "LID": 31 << 10, "TOUCH": WHITE}
# Each emulator's calibration on a direct boot, per axis (ADC, pixel, ADC, pixel): DeSmuME's pixels
# counted from 1, melonDS's from 0 (its reading is the pixel times 16).
CALIBRATIONS = {
    "desmume": (((0x200, 33, 0xE00, 225), (0x200, 33, 0x800, 129)), 1),
    "melonds": (((0, 0, 0xFF0, 255), (0, 0, 0xBF0, 191)), 0),
}
# (script, frames, touches): an emulator shows a frame's result a frame later, so the last
# picture shows what the scan of frame FRAMES - 2 saw.
CASES = (
    ("X@3-12", 10, False),
    ("Y+LID@3-12", 10, False),
    ("A+B@3-12", 10, False),
    ("TOUCH=100:50@3-4,TOUCH=0:0@6,TOUCH=255:191@8,TOUCH=37:140@9-10", 12, True),
    ("TOUCH=20:30@3,X@4-9", 9, True),
    # A drag: the pen stays down and moves.
    ("TOUCH=10:10@3,TOUCH=12:10@4,TOUCH=14:13@5", 8, True),
)


def expected(script, frames):
    """Both screens as the program draws them, but for the readings' rows; and the last touch."""
    upper, lower = [0] * PIXELS, [0] * PIXELS
    last = None
    for frame in range(frames - 1):
        keys, touch = held(script, frame)
        if touch:
            last = touch
            for y in range(touch[1] - 1, touch[1] + 2):
                for x in range(touch[0] - 1, touch[0] + 2):
                    if 0 <= x < W and 0 <= y < H:
                        lower[y * W + x] = WHITE
    keys, touch = held(script, frames - 2)
    for k, name in enumerate(("X", "Y", "LID", "TOUCH")):
        on = name in keys or (name == "TOUCH" and touch)
        for y in range(GAP, GAP + BOX):
            for x in range(GAP + k * (BOX + GAP), GAP + k * (BOX + GAP) + BOX):
                upper[y * W + x] = LIT[name] if on else GREY
    return upper, lower, last


def reading(upper, row):
    """The 12 cells of a readings row, as a number; None where a cell is neither lit nor dim."""
    value = 0
    for bit in range(12):
        x0 = GAP + bit * (CELL + 1)
        cell = {upper[y * W + x] for y in range(row, row + CELL) for x in range(x0, x0 + CELL)}
        if cell not in ({WHITE}, {DIM}):
            return None
        value = value << 1 | (cell == {WHITE})
    return value


def pixel(raw, adc1, pixel1, adc2, pixel2, first, size):
    return min(max((raw - adc1) * (pixel2 - pixel1) // (adc2 - adc1) + pixel1 - first, 0), size - 1)


def check(upper, lower, emulator, script, frames, touches):
    want_upper, want_lower, last = expected(script, frames)
    rows = [(BITS_ROW, 0), (BITS_ROW + CELL + 2, 1)]
    raws = [reading(upper, row) for row, _ in rows]
    if None in raws:
        return "the readings' rows hold a cell that is neither lit nor dim"
    if last is None and raws != [0, 0]:
        return f"readings {raws} where nothing was touched"
    if last is not None and touches:
        axes, first = CALIBRATIONS[emulator]
        got = tuple(pixel(r, *axes[axis], first, (W, H)[axis]) for r, (_, axis) in zip(raws, rows))
        if got != last:
            return f"the last readings {[hex(r) for r in raws]} are pixel {got}, where {last} was touched last"
    for row, _ in rows:
        for y in range(row, row + CELL):
            for x in range(GAP, GAP + 12 * (CELL + 1)):
                want_upper[y * W + x] = upper[y * W + x]
    return compare((upper, lower), (want_upper, want_lower))


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    viewer, rom = argv[1], argv[2]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        dump = os.path.join(work, "dump")
        for machine, emulator in machines(viewer, "touch"):
            if emulator not in CALIBRATIONS:
                print(f"FAIL: {machine}: no calibration is known for its emulator, {emulator}")
                failed += 1
                continue
            for script, frames, touches in CASES:
                screens = run(viewer, rom, machine, frames, script, dump)
                what = f"{machine}, {script}"
                problem = screens if isinstance(screens, str) else check(*screens, emulator, script, frames, touches)
                if problem:
                    print(f"FAIL: {what}: {problem}")
                    failed += 1
                else:
                    print(f"{what}: every pixel as the script's inputs draw it")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
