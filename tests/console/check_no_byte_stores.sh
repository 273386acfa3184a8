#!/bin/sh
# VRAM ignores 8-bit stores from the ARM9, so the demo's own code (main and the rasterisers, with
# whatever the compiler inlined into them) must hold no strb at all, and main must clear through
# memset, not stores of the compiler's own. memset (platform/console/memset.s) stores bytes only to
# reach a word boundary and for a tail, neither of which a word-aligned clear of 98,304 bytes
# reaches; the emulator tests would show a clear that left pixels behind.
set -eu
elf=$1
objdump=${OBJDUMP:-arm-none-eabi-objdump}
functions=$("${objdump}" -t "$elf" | awk '$3 == "F" || $4 == "F" { print $NF }' |
            grep -E "^(main|.*(draw(NormalLine|AALine|Pairs|Band|ClippedPairs)|walkNormal).*)$" || true)
[ -n "$functions" ] || { echo "no demo functions found in $elf"; exit 1; }
status=0
for f in $functions; do
    stores=$("${objdump}" -d --disassemble="$f" "$elf" | grep -E '\sstrb' || true)
    if [ -n "$stores" ]; then
        echo "$f stores bytes:"; echo "$stores"; status=1
    fi
done
"${objdump}" -d --disassemble=main "$elf" | grep -q 'bl.*<memset>' ||
    { echo "main does not call memset: the compiler replaced the clear"; status=1; }
[ $status -eq 0 ] && echo "no 8-bit store in:" $functions
exit $status
