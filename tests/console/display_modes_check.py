#!/usr/bin/env python3
"""display_modes.c's ROM in both emulators: after N presses of A the lower screen is all bank
N % 4's colour (A to D, each its own), so each framebuffer mode shows its own bank, and the frames
go on though the program asked the vertical blank's interrupt off.

    display_modes_check.py VIEWER ROM
"""
import os
import struct
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "..", "tools", "facts"), os.path.join(here, "..", "support")]
from console_facts import SCREEN_PIXELS as PIXELS  # noqa: E402
from machines import machines  # noqa: E402


def colour(bank):
    r, g, b = 8 * bank + 3, 31 - 8 * bank, 4 * bank
    return r | g << 5 | b << 10


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    viewer, rom = argv[1:]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        dump = os.path.join(work, "dump")
        for machine, _ in machines(viewer):
            for presses in range(6):
                keys = ",".join(f"A@{4 + 3 * p}" for p in range(presses))
                frames = 6 + 3 * presses
                run = subprocess.run([viewer, rom, "--machine", machine, "--headless", "--frames", str(frames)]
                                     + (["--keys", keys] if keys else []) + ["--dump", dump],
                                     capture_output=True, text=True, timeout=300)
                what = f"{machine}, {presses} presses of A"
                if run.returncode != 0:
                    print(f"FAIL: {what}: the viewer exited {run.returncode}: {run.stderr.strip()}")
                    failed += 1
                    continue
                with open(dump, "rb") as f:
                    lower = set(struct.unpack(f"<{2 * PIXELS}H", f.read())[PIXELS:])
                want = colour(presses % 4)
                if lower != {want}:
                    print(f"FAIL: {what}: the lower screen holds {sorted(hex(p) for p in lower)[:4]}, "
                          f"not bank {'ABCD'[presses % 4]}'s {want:#06x} alone")
                    failed += 1
                else:
                    print(f"{what}: bank {'ABCD'[presses % 4]} shown")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
