#!/bin/sh
# VRAM ignores 8-bit stores from the ARM9, so the demo's own code must hold no strb at all: every
# function of its object file (main and whatever the compiler made of the rasterisers), whatever
# their names. main must clear through memset, not with stores of the compiler's own; memset
# (platform/console/memory.s) stores no byte into VRAM (console_vram_routines boots it).
#   check_no_byte_stores.sh MAIN_OBJECT
set -eu
object=$1
objdump=${OBJDUMP:-arm-none-eabi-objdump}
functions=$("${objdump}" -t "$object" | awk '$3 == "F" || $4 == "F" { print $NF }')
[ -n "$functions" ] || { echo "no functions found in $object"; exit 1; }
echo "$functions" | grep -qx main || { echo "$object has no main"; exit 1; }
status=0
for f in $functions; do
    stores=$("${objdump}" -d --disassemble="$f" "$object" | grep -E '\sstrb' || true)
    if [ -n "$stores" ]; then
        echo "$f stores bytes:"; echo "$stores"; status=1
    fi
done
"${objdump}" -dr --disassemble=main "$object" | grep -qE 'R_ARM_(CALL|JUMP24)\s+memset' ||
    { echo "main does not call memset: the compiler replaced the clear"; status=1; }
[ $status -eq 0 ] && echo "no 8-bit store in:" $functions
exit $status
