#!/usr/bin/env python3
"""The ARM9's memory protection and caches as the linked start-up sets them, checked against the
memory map: no emulator models the data cache, so a framebuffer made cacheable passes every
emulator test and shows stale lines on a console.

The start-up's instructions up to its call of systemStartUp are read from the ELF (objdump) and
run in the small way they need: each `ldr rN, =value` (a literal in the pool) and `mov rN, #n`
sets a register, each `mcr p15` stores one into the coprocessor register it names. Then, for
each memory, the highest enabled protection region over it decides: main RAM data-cached and
write-buffered; the I/O registers neither; VRAM write-buffered but never data-cached; the
protection unit and both caches on. The addresses are the headers', through their copy in
tools/facts.

    check_protection.py ELF
"""
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "facts"))
import console_facts as facts  # noqa: E402

elf = sys.argv[1]
objdump = "arm-none-eabi-objdump"
listing = subprocess.run([objdump, "-d", elf], capture_output=True, text=True, check=True).stdout
words = {int(a, 16): int(w, 16)
         for a, w in re.findall(r"^\s*([0-9a-f]+):\s+([0-9a-f]{8})\s+\.word", listing, re.M)}
start = listing.index("<_start>:")
registers, coprocessor = {}, {}
for line in listing[start:].splitlines()[1:]:
    m = re.match(r"\s*([0-9a-f]+):\s+[0-9a-f]{8}\s+(\w+)\s+(.*)", line)
    if not m:
        continue
    op, args = m.group(2), m.group(3)
    if op == "bl" and "<systemStartUp>" in args:
        break
    if op == "ldr" and (lit := re.match(r"(r\d+), \[pc, #-?\d+\]\s+@ ([0-9a-f]+)", args)):
        registers[lit.group(1)] = words.get(int(lit.group(2), 16))
    elif op == "mov" and (imm := re.match(r"(r\d+), #(\d+)", args)):
        registers[imm.group(1)] = int(imm.group(2))
    elif op == "mcr" and (c := re.match(r"15, 0, (r\d+), cr(\d+), cr(\d+), \{(\d+)\}", args)):
        coprocessor[tuple(int(x) for x in c.groups()[1:])] = registers.get(c.group(1))
else:
    sys.exit("FAIL: the start-up never calls systemStartUp")

problems = []
regions = []
for n in range(8):
    value = coprocessor.get((6, n, 0))
    if value is None:
        problems.append(f"protection region {n} is never set")
    elif value & 1:
        size = 2 << ((value >> 1) & 0x1F)
        regions.append((n, value & ~(size - 1) & 0xFFFFF000, size))
dcache = coprocessor.get((2, 0, 0), 0)
write_buffer = coprocessor.get((3, 0, 0), 0)
control = coprocessor.get((1, 0, 0), 0)


def region_over(address):
    over = [n for n, base, size in regions if base <= address < base + size]
    return max(over) if over else None


# Each memory: (name, an address in it, data-cached, write-buffered).
memories = [
    ("main RAM", facts.MAIN_RAM_BASE, True, True),
    ("the end of main RAM", facts.MAIN_RAM_BASE + facts.MAIN_RAM_SIZE - 4, True, True),
    ("the I/O registers", facts.IO_BASE, False, False),
    ("VRAM bank A", facts.VRAM_A_ADDR, False, True),
]
for name, address, cached, buffered in memories:
    n = region_over(address)
    if n is None:
        problems.append(f"no protection region covers {name} at {address:#010x}")
        continue
    if bool(dcache >> n & 1) != cached:
        problems.append(f"{name} at {address:#010x} (region {n}) is "
                        f"{'' if dcache >> n & 1 else 'not '}data-cached")
    if bool(write_buffer >> n & 1) != buffered:
        problems.append(f"{name} at {address:#010x} (region {n}) is "
                        f"{'' if write_buffer >> n & 1 else 'not '}write-buffered")
for bit, what in [(0, "the protection unit"), (2, "the data cache"), (12, "the instruction cache")]:
    if not control >> bit & 1:
        problems.append(f"{what} is left off (control register {control:#010x})")
for p in problems:
    print(f"FAIL: {p}")
if problems:
    sys.exit(1)
print(f"{len(regions)} protection regions; main RAM cached and buffered, I/O neither, "
      f"VRAM buffered and never cached")
