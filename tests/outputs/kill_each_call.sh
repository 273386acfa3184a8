#!/bin/sh
# The packer killed at each of its file-changing system calls in turn (strace's fault injection),
# its output having a second name: after each death the output holds its old bytes or the new
# ROM's, the second name its old ones, and nothing else is there but the new ROM's bytes under a
# hidden name: the finished ROM (a death between its naming and its rename) or, without /proc,
# the start of it (a death while it is copied to a named file).
#   kill_each_call.sh PACK ARM9_ELF ARM7_ELF NEW_ROM WORK_DIR
set -eu
pack=$1 arm9=$2 arm7=$3 new=$4 work=$5
fail() { echo "FAIL: $*"; exit 1; }
proc=$([ -d /proc/self/fd ] && echo "with /proc" || echo "without /proc")
calls=write,fsync,fdatasync,open,openat,link,linkat,rename,renameat,renameat2,unlink,unlinkat,fchown,fchmod,ftruncate
mkdir -p "$work"
head -c 4096 /dev/urandom >"$work/old.copy"
fresh() {
    rm -rf "$work/dir" && mkdir "$work/dir"
    cp "$work/old.copy" "$work/dir/out.nds" && ln "$work/dir/out.nds" "$work/dir/other.nds"
}
fresh
strace -f -qq -e trace="$calls" -o "$work/calls" \
    "$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$work/dir/out.nds" >/dev/null
cmp -s "$work/dir/out.nds" "$new" || fail "$proc: the packer under strace wrote another ROM"
kills=0
for call in $(echo "$calls" | tr , ' '); do
    count=$(grep -c -E "^[0-9]+ +$call\(" "$work/calls" || true)
    for n in $(seq "$count"); do
        fresh
        strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
            "$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$work/dir/out.nds" >/dev/null 2>&1 || true
        kills=$((kills + 1))
        at="$proc, killed at $call number $n"
        cmp -s "$work/dir/out.nds" "$work/old.copy" || cmp -s "$work/dir/out.nds" "$new" ||
            fail "$at: out.nds holds neither its old bytes nor the new ROM"
        cmp -s "$work/dir/other.nds" "$work/old.copy" || fail "$at: its second name lost its old bytes"
        for left in $(ls -A "$work/dir"); do
            case $left in
            out.nds | other.nds) ;;
            .out.nds.??????)
                # The finished ROM, or without /proc the start of it, being copied to that name.
                size=$(wc -c <"$work/dir/$left")
                [ "$proc" = "without /proc" ] || [ "$size" -eq "$(wc -c <"$new")" ] ||
                    fail "$at: $left is not the whole finished ROM"
                cmp -s -n "$size" "$work/dir/$left" "$new" || fail "$at: $left is not the new ROM's bytes" ;;
            *) fail "$at: left behind: $left" ;;
            esac
        done
    done
done
[ "$kills" -gt 5 ] || fail "$proc: only $kills file-changing calls were seen: $(cat "$work/calls")"
echo "$proc, killed at each of its $kills file-changing system calls: the output old or new, its second name old"
