#!/bin/sh
# The demo's own code runs from ITCM, placed there by its ITCM_CODE marks (nds/placement.h): every
# function of its object file (main and whatever the compiler made of the rasterisers) must lie
# in ITCM in the linked program. A function that lost its mark, or a template instance that GCC
# put in a section of its own, shows here as an address in main RAM.
#   check_in_itcm.sh MAIN_OBJECT ELF
set -eu
object=$1 elf=$2
. "$(dirname "$0")/../../tools/facts/console_facts.sh"
objdump=${OBJDUMP:-arm-none-eabi-objdump}
nm=${NM:-arm-none-eabi-nm}
base=$ITCM_BASE size=$ITCM_SIZE
functions=$("${objdump}" -t "$object" | awk '$3 == "F" || $4 == "F" { print $NF }')
echo "$functions" | grep -qx main || { echo "$object has no main"; exit 1; }
status=0 placed=""
for f in $functions; do
    address=$("${nm}" "$elf" | awk -v f="$f" '$3 == f { print $1; exit }')
    # What nothing calls, the linker drops.
    if [ -z "$address" ]; then
        continue
    elif [ $((0x$address < base || 0x$address >= base + size)) -eq 1 ]; then
        echo "$f at 0x$address: outside ITCM ($base, $size bytes)"; status=1
    else
        placed="$placed $f"
    fi
done
echo "$placed" | grep -qw main || { echo "main is not in $elf"; status=1; }
[ $status -eq 0 ] && echo "in ITCM:$placed"
exit $status
