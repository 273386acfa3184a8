#!/usr/bin/env python3
"""The VRAM routines' ROMs (vram_routines.c, at each optimisation level) booted in both emulators:
both screens must be, pixel for pixel, what the same fills, copies and moves make of the same
backgrounds here. A lost byte or pixel is named with its case.

    vram_routines_check.py VIEWER ROM...
"""
import os
import struct
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "..", "tools", "facts"), os.path.join(here, "..", "support")]
from console_facts import RGB15_MASK, SCREEN_PIXELS as PIXELS  # noqa: E402
from machines import machines  # noqa: E402

SET_SLOT, COPY_SLOT, MOVE_SLOT = 64, 64, 128
BIG_SET_SLOT, BIG_COPY_SLOT, BIG_MOVE_SLOT = 1024, 1024, 1184
SHIFTS = (1, -1, 2, -2, 3, -3, 36, -36)
MOVE_LENGTHS = (0, 1, 2, 3, 4, 5, 8, 17, 33)
BIG_COPIES = ((0, 0), (1, 0), (2, 0), (3, 1), (0, 2), (2, 3))
BIG_SHIFTS = (1, -1, 2, -2, 40, -40)
BIG, CLEAR_PIXELS = 1000, 283
SMALL_SLOT, SMALL_SIZES, SMALL_KINDS = 16, 8, ("memset", "memcpy", "memmove from one byte on", "memmove from one byte back")
SUB_OPAQUE = 0x8000


def background():
    return bytearray(struct.pack(f"<{PIXELS}H", *((i * 0x9E37 + 0x1234) & 0xFFFF for i in range(PIXELS))))


SOURCE = bytes((i * 37 + 11) & 0xFF for i in range(1100))


def expected_upper():
    """The sub bitmap's bytes after the calls of known small sizes, and each byte's case."""
    screen = bytearray(struct.pack(f"<{PIXELS}H", *(SUB_OPAQUE | ((i * 0x9E37 + 0x1234) & 0xFFFF) for i in range(PIXELS))))
    case = ["the background"] * len(screen)
    for base, seen in ((0, "an address it sees"), (len(SMALL_KINDS) * SMALL_SIZES * 4 * SMALL_SLOT, "an address it cannot see")):
        for kind, name in enumerate(SMALL_KINDS):
            for n in range(1, SMALL_SIZES + 1):
                for offset in range(4):
                    slot = (kind * SMALL_SIZES + n - 1) * 4 + offset
                    to = base + slot * SMALL_SLOT + 4 + offset
                    if kind == 0:
                        data = bytes([0x80 | slot]) * n
                    elif kind == 1:
                        data = SOURCE[slot:slot + n]
                    else:
                        frm = to + (1 if kind == 2 else -1)
                        data = bytes(screen[frm:frm + n])
                    screen[to:to + n] = data
                    case[to:to + n] = [f"{name} of {n} known bytes at offset {offset}, at {seen}"] * n
    # A fill stores the value's low byte at even addresses, its high byte at odd ones.
    base = 2 * len(SMALL_KINDS) * SMALL_SIZES * 4 * SMALL_SLOT
    for c, (to_offset, from_offset, n) in enumerate(DMA_CASES):
        value = 0xA1B2 + c
        to = base + 2 * c * DMA_SLOT + 4 + to_offset
        screen[to:to + n] = bytes((value >> 8 if (to + i) & 1 else value) & 0xFF for i in range(n))
        case[to:to + n] = [f"dmaFillHalfWords of {n} bytes at offset {to_offset}"] * n
        to += DMA_SLOT
        screen[to:to + n] = SOURCE[from_offset:from_offset + n]
        case[to:to + n] = [f"dmaCopy of {n} bytes to offset {to_offset} from {from_offset}"] * n
    # Palette RAM and OAM, each filled with a pattern, then a memset or memcpy with a lone byte,
    # then copied whole onto the screen.
    base += 2 * len(DMA_CASES) * DMA_SLOT
    for t, name in enumerate(("palette RAM", "OAM")):
        table = bytearray(struct.pack("<256H", *(((i * 0x3B1D + 0x0F0F * t) & 0xFFFF) for i in range(256))))
        for c, (at, frm, n) in enumerate(TABLE_CASES):
            table[at:at + n] = bytes([(0xA5 + c) & 0xFF]) * n if c % 2 == 0 else SOURCE[frm:frm + n]
        to = base + t * 512
        screen[to:to + 512] = table
        case[to:to + 512] = [f"{name}, after its memsets and memcpys, copied here"] * 512
    return screen, case


DMA_SLOT = 32
TABLE_CASES = ((3, 0, 5), (64 + 1, 0, 1), (130, 3, 7), (201, 1, 2))
DMA_CASES = ((0, 0, 7), (1, 0, 6), (1, 0, 7), (2, 0, 5), (3, 1, 9), (0, 1, 6), (1, 3, 2), (0, 0, 1),
             (2, 0, 8), (0, 2, 12))


def expected():
    """The lower screen's bytes, and for each byte the case that last wrote it."""
    screen = background()
    case = ["the background"] * len(screen)
    source = SOURCE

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


def compare(got, wanted, shown):
    """The pixels shown otherwise than wanted: (index, got, wanted) each."""
    return [(i, got[i], shown(wanted[i])) for i in range(PIXELS) if got[i] & RGB15_MASK != shown(wanted[i])]


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    viewer, roms = argv[1], argv[2:]
    want, case = expected()
    want_upper, case_upper = expected_upper()
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for rom in roms:
            for machine, _ in machines(viewer):
                dump = os.path.join(work, "dump")
                run = subprocess.run([viewer, rom, "--machine", machine, "--headless", "--frames", "30",
                                      "--dump", dump], capture_output=True, text=True, timeout=300)
                what = f"{os.path.basename(rom)} on {machine}"
                if run.returncode != 0:
                    print(f"FAIL: {what}: the viewer exited {run.returncode}: {run.stderr.strip()}")
                    failed += 1
                    continue
                with open(dump, "rb") as f:
                    upper, lower = struct.unpack(f"<{PIXELS}H", f.read(2 * PIXELS)), struct.unpack(f"<{PIXELS}H", f.read())
                # The main engine shows 15 bits of each pixel; the sub bitmap a pixel only with bit
                # 15 set, black without it.
                wrong_lower = compare(lower, struct.unpack(f"<{PIXELS}H", want), lambda p: p & RGB15_MASK)
                wrong_upper = compare(upper, struct.unpack(f"<{PIXELS}H", want_upper),
                                      lambda p: p & RGB15_MASK if p & SUB_OPAQUE else 0)
                for screen, (wrong, cases) in (("lower", (wrong_lower, case)), ("upper", (wrong_upper, case_upper))):
                    if wrong:
                        failed += 1
                        i, got, wanted = wrong[0]
                        print(f"FAIL: {what}: {len(wrong)} pixels of the {screen} screen wrong; the first, pixel {i}, is "
                              f"{got:#06x} where {cases[2 * i]} / {cases[2 * i + 1]} leaves {wanted:#06x}")
                if not wrong_lower and not wrong_upper:
                    print(f"{what}: every pixel of both screens as the fills, copies and moves leave it")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
