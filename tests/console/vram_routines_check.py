#!/usr/bin/env python3
"""The VRAM routines' ROMs (vram_routines.c, at each optimisation level) booted in both emulators:
the lower screen must be, pixel for pixel, what the same fills, copies and moves make of the same
background here. A lost byte or pixel is named with its case.

    vram_routines_check.py VIEWER ROM...
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "facts"))
from console_facts import RGB15_MASK, SCREEN_PIXELS as PIXELS  # noqa: E402

SET_SLOT, COPY_SLOT, MOVE_SLOT = 64, 64, 128
BIG_SET_SLOT, BIG_COPY_SLOT, BIG_MOVE_SLOT = 1024, 1024, 1184
SHIFTS = (1, -1, 2, -2, 3, -3, 36, -36)
MOVE_LENGTHS = (0, 1, 2, 3, 4, 5, 8, 17, 33)
BIG_COPIES = ((0, 0), (1, 0), (2, 0), (3, 1), (0, 2), (2, 3))
BIG_SHIFTS = (1, -1, 2, -2, 40, -40)
BIG, CLEAR_PIXELS = 1000, 283


def expected():
    """The lower screen's bytes, and for each byte the case that last wrote it."""
    screen = bytearray(struct.pack(f"<{PIXELS}H", *((i * 0x9E37 + 0x1234) & 0xFFFF for i in range(PIXELS))))
    case = ["the background"] * len(screen)
    source = bytes((i * 37 + 11) & 0xFF for i in range(1100))

    def put(at, data, what):
        screen[at:at + len(data)] = data
        case[at:at + len(data)] = [what] * len(data)

    base = 0
    k = 0
    for offset in range(4):
        for n in range(34):
            put(base + k * SET_SLOT + offset, bytes([(k * 7 + 1) & 0xFF]) * n, f"memset at offset {offset}, {n} bytes")
            k += 1
    base += k * SET_SLOT
    k = 0
    for to in range(4):
        for frm in range(4):
            for n in range(34):
                at = frm + k % 50
                put(base + k * COPY_SLOT + to, source[at:at + n], f"memcpy to offset {to} from {frm}, {n} bytes")
                k += 1
    base += k * COPY_SLOT
    k = 0
    for shift in SHIFTS:
        for offset in range(4):
            for n in MOVE_LENGTHS:
                to = base + k * MOVE_SLOT + 44 + offset
                put(to, bytes(screen[to - shift:to - shift + n]), f"memmove by {shift} to offset {offset}, {n} bytes")
                k += 1
    base += k * MOVE_SLOT
    for offset in range(4):
        put(base + offset * BIG_SET_SLOT + offset, bytes([0x5A + offset]) * BIG, f"memset of {BIG} at offset {offset}")
    base += 4 * BIG_SET_SLOT
    for c, (to, frm) in enumerate(BIG_COPIES):
        put(base + c * BIG_COPY_SLOT + to, source[frm:frm + BIG], f"memcpy of {BIG} to offset {to} from {frm}")
    base += 6 * BIG_COPY_SLOT
    for c, shift in enumerate(BIG_SHIFTS):
        to = base + c * BIG_MOVE_SLOT + 140 + c % 4
        put(to, bytes(screen[to - shift:to - shift + BIG]), f"memmove of {BIG} by {shift}")
    base += 6 * BIG_MOVE_SLOT
    put(base + 2, bytes(2 * CLEAR_PIXELS), f"a loop clearing {CLEAR_PIXELS} pixels from offset 2")
    return screen, case


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    viewer, roms = argv[1], argv[2:]
    want, case = expected()
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for rom in roms:
            for machine in ("melonds", "desmume"):
                dump = os.path.join(work, "dump")
                run = subprocess.run([viewer, rom, "--machine", machine, "--headless", "--frames", "5",
                                      "--dump", dump], capture_output=True, text=True, timeout=300)
                what = f"{os.path.basename(rom)} on {machine}"
                if run.returncode != 0:
                    print(f"FAIL: {what}: the viewer exited {run.returncode}: {run.stderr.strip()}")
                    failed += 1
                    continue
                with open(dump, "rb") as f:
                    lower = f.read()[2 * PIXELS:]
                # The display shows 15 bits of each pixel: bit 15 is compared nowhere.
                got = struct.unpack(f"<{PIXELS}H", lower)
                wanted = struct.unpack(f"<{PIXELS}H", want)
                wrong = [i for i in range(PIXELS) if got[i] & RGB15_MASK != wanted[i] & RGB15_MASK]
                if wrong:
                    failed += 1
                    i = wrong[0]
                    print(f"FAIL: {what}: {len(wrong)} pixels wrong; the first, pixel {i}, is {got[i]:#06x} "
                          f"where {case[2 * i]} / {case[2 * i + 1]} leaves {wanted[i]:#06x}")
                else:
                    print(f"{what}: every pixel as the fills, copies and moves leave it")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
