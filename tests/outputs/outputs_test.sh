#!/bin/sh
# The tools' outputs, whole or not at all on the faults a user meets:
# - a full disk, where the output has a second hard link: both names keep the old bytes;
# - no /proc: outputs whole all the same;
# - a death at each file-changing system call in turn: the output old or new, never torn;
# - the output synced before it takes its name (seen under strace), so that a crash after the
#   rename never finds it empty or short;
# - SIGKILL, which no handler sees, in the middle of a run on every machine: nothing is left
#   beside the outputs or in TMPDIR;
# - standard output closed or full: a failure that says so, and with it closed, no output of the
#   tool's own written into (the file that would take its descriptor); a path with escape and
#   bidirectional bytes printed escaped.
#   outputs_test.sh PACK VIEW ARM9_ELF ARM7_ELF
set -eu
pack=$1 view=$2 arm9=$3 arm7=$4
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
skipped=""
"$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$work/new.nds" >/dev/null

# A full disk: a 128 KB file system of our own (a mount namespace; no root needed where user
# namespaces are allowed), the output a 4 KB file with two names, and room for half the new ROM.
mkdir "$work/disk"
head -c 4096 /dev/urandom >"$work/keep.copy"
if unshare -rm true 2>/dev/null; then
    # shellcheck disable=SC2016
    unshare -rm sh -eu -c '
        work=$1 pack=$2 arm9=$3 arm7=$4 disk=$1/disk
        mount -t tmpfs -o size=128k none "$disk"
        cp "$work/keep.copy" "$disk/keep.nds"
        ln "$disk/keep.nds" "$disk/other.nds"
        free=$(df -B1 --output=avail "$disk" | tail -n 1)
        head -c $((free - $(wc -c <"$work/new.nds") / 2)) /dev/zero >"$disk/filler"
        if "$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$disk/keep.nds" >"$work/said" 2>&1; then
            echo "the packer wrote a ROM onto a full disk"; exit 1
        fi
        grep -q "No space left on device" "$work/said" || { echo "the packer said: $(cat "$work/said")"; exit 1; }
        for name in keep.nds other.nds; do
            cmp -s "$disk/$name" "$work/keep.copy" || { echo "$name lost its old bytes"; exit 1; }
        done
        left=$(ls -A "$disk" | grep -v -x -e keep.nds -e other.nds -e filler || true)
        [ -z "$left" ] || { echo "left behind: $left"; exit 1; }
    ' sh "$work" "$pack" "$arm9" "$arm7" >"$work/disk.out" 2>&1 ||
        fail "a full disk, the output with two names: $(cat "$work/disk.out")"
    echo "a full disk: both names of the output keep their old bytes, nothing is left"
    # A full TMPDIR, where DeSmuME's machine copies the ROM: the folder and the reason said.
    # shellcheck disable=SC2016
    unshare -rm sh -eu -c '
        work=$1 view=$2 rom=$3
        mount -t tmpfs -o size=64k none "$work/disk"
        head -c 1M /dev/zero >"$work/disk/filler" 2>/dev/null || true
        if TMPDIR="$work/disk" "$view" "$rom" --machine desmume --headless --frames 1 >"$work/said" 2>&1; then
            echo "DeSmuME ran with a full TMPDIR"; exit 1
        fi
        grep -q "temporary folder $work/disk/vexlo-core-.*No space left on device" "$work/said" ||
            { echo "it said: $(cat "$work/said")"; exit 1; }
    ' sh "$work" "$view" "$work/new.nds" >"$work/tmp.out" 2>&1 ||
        fail "a full TMPDIR: $(cat "$work/tmp.out")"
    echo "a full TMPDIR: the machine names the folder and the lack of space"
    # Without /proc (a container or a namespace that hides it), where the unnamed file cannot be
    # named by /proc/self/fd: the output whole, new and over an old file, nothing beside it.
    # shellcheck disable=SC2016
    unshare -rm sh -eu -c '
        work=$1 pack=$2 arm9=$3 arm7=$4
        mount -t tmpfs none /proc
        mkdir "$work/noproc"
        "$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$work/noproc/new.nds"
        cp "$work/keep.copy" "$work/noproc/old.nds"
        "$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$work/noproc/old.nds"
        for name in new.nds old.nds; do
            cmp -s "$work/noproc/$name" "$work/new.nds" || { echo "$name is not the ROM"; exit 1; }
        done
        left=$(ls -A "$work/noproc" | grep -v -x -e new.nds -e old.nds || true)
        [ -z "$left" ] || { echo "left behind: $left"; exit 1; }
    ' sh "$work" "$pack" "$arm9" "$arm7" >"$work/noproc.out" 2>&1 ||
        fail "without /proc: $(cat "$work/noproc.out")"
    echo "without /proc: outputs whole, new and over an old file, nothing left"
else
    skipped="$skipped the full disk (no user namespaces here)"
fi

# Synced, then named: the last fsync of the output's descriptor comes before the link or rename
# that gives it its name.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    strace -f -e trace=fsync,fdatasync,linkat,rename,renameat,renameat2 -o "$work/trace" \
        "$pack" --arm9 "$arm9" --arm7 "$arm7" -o "$work/traced.nds" >/dev/null
    named=$(grep -n -E '(linkat|rename[a-z0-9]*)\(.*traced\.nds' "$work/trace" | tail -n 1 | cut -d: -f1)
    synced=$(grep -n -E 'f(data)?sync\(' "$work/trace" | head -n 1 | cut -d: -f1)
    [ -n "$named" ] || fail "no link or rename names the output: $(cat "$work/trace")"
    [ -n "$synced" ] && [ "$synced" -lt "$named" ] ||
        fail "the output is named before it is synced:
$(cat "$work/trace")"
    echo "the output is synced before it takes its name"

    # Killed at each of its file-changing system calls in turn (kill_each_call.sh), with /proc and
    # with it hidden in a mount namespace, where user namespaces are allowed.
    sh "$here/kill_each_call.sh" "$pack" "$arm9" "$arm7" "$work/new.nds" "$work/kill" ||
        fail "killed at a system call"
    if unshare -rm true 2>/dev/null; then
        # shellcheck disable=SC2016
        unshare -rm sh -eu -c 'mount -t tmpfs none /proc; shift; exec sh "$@"' sh x \
            "$here/kill_each_call.sh" "$pack" "$arm9" "$arm7" "$work/new.nds" "$work/kill-noproc" ||
            fail "killed at a system call, without /proc"
    fi
else
    skipped="$skipped the sync order and the deaths at each call (no strace, or no ptrace here)"
fi

# Whether the viewer started as PID $1 still runs: its /proc entry names vexlo-view (a process
# that has ended has no command line; kill -0 would not do, as with 32,768 PIDs a loaded machine
# may give an ended one's to another process). In the middle of its exec, which a loaded machine
# takes its time over, the command line reads empty as a zombie's does: its state tells them apart.
viewer_runs() {
    grep -q -a vexlo-view "/proc/$1/cmdline" 2>/dev/null && return 0
    state=$(sed -n 's/^.*) \(.\) .*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ] &&
        [ -z "$(tr -d '\0' <"/proc/$1/cmdline" 2>/dev/null)" ]
}

# SIGKILL mid-run on every machine, and mid-pack: nothing beside the outputs, nothing in TMPDIR.
mkdir "$work/out" "$work/tmp"
# Killed while it runs frames: once it has said how far it has got (a headless run does every
# 5 s), its machine is loaded (DeSmuME's folder in TMPDIR, which holds the ROM's copy while the
# core loads it, is gone again) and far from its last frame, however fast the machine runs.
listed=$("$view" --list-machines) || fail "vexlo-view --list-machines failed"
said_machines=
for machine in $(echo "$listed" | cut -d' ' -f1); do
    said_machines="$said_machines$machine "
    TMPDIR="$work/tmp" "$view" --machine "$machine" --headless --frames 100000000 \
        --dump "$work/out/$machine.raw" --screenshot "$work/out/$machine.png" \
        >/dev/null 2>"$work/progress" &
    pid=$!
    # Bounded at ten minutes, for a viewer that never says it: beside a busy loop on every CPU,
    # under the sanitizers, DeSmuME's start can take more than two.
    started=$(date +%s)
    while [ $(($(date +%s) - started)) -lt 600 ]; do
        grep -q " frames after " "$work/progress" && break
        viewer_runs "$pid" || break
        sleep 0.1
    done
    waited=$(($(date +%s) - started))
    grep -q " frames after " "$work/progress" || {
        # Ended, or never said it: which, when, and how it ended (128 + a signal's number, 139
        # for SIGSEGV), for whoever reads the failure.
        status=0
        if viewer_runs "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            fail "the viewer on $machine said nothing of its progress in $waited s: $(cat "$work/progress")"
        fi
        wait "$pid" || status=$?
        fail "the viewer on $machine ended with status $status after $waited s, before it said how far it had got: $(cat "$work/progress")"
    }
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
left=$(ls -A "$work/out" "$work/tmp" | grep -v -e '^$' -e ':$' || true)
[ -z "$left" ] || fail "SIGKILL mid-run left: $left"
[ -n "$said_machines" ] || fail "the viewer lists no machine"
echo "SIGKILL mid-run on ${said_machines}leaves nothing beside the outputs or in TMPDIR"

# Standard output closed (>&-) and full (/dev/full), for each tool that prints to it.
rom=$work/new.nds
"$view" --sim --headless --frames 3 --screenshot "$work/shot.ok" >/dev/null
for how in closed full; do
    for tool in view info; do
        rm -f "$work/shot.png" "$work/icon.png"
        set +e
        if [ "$tool" = view ]; then
            set -- "$view" --sim --headless --frames 3 --screenshot "$work/shot.png"
        else
            set -- "$pack" --info "$rom" --icon-png "$work/icon.png"
        fi
        if [ "$how" = closed ]; then "$@" >&- 2>"$work/err"; else "$@" >/dev/full 2>"$work/err"; fi
        status=$?
        set -e
        [ "$status" -eq 1 ] || fail "$tool with standard output $how: exit $status, not 1"
        grep -q "cannot write standard output: \(it is closed\|No space left on device\)" "$work/err" ||
            fail "$tool with standard output $how said: $(cat "$work/err")"
        # Written before the line that failed, it must be the very picture, with nothing printed
        # into it.
        if [ -f "$work/shot.png" ] && ! cmp -s "$work/shot.png" "$work/shot.ok"; then
            fail "$tool with standard output $how: the screenshot differs from one made with it open"
        fi
    done
done
echo "standard output closed or full: exit 1 with the reason, for the viewer and --info"
weird=$(printf '%s/a\033[31m\342\200\256b.png' "$work")
printed=$("$view" --sim --headless --frames 3 --screenshot "$weird")
[ "$printed" = "$work/a\\x1B[31m\\u202Eb.png" ] || fail "a path printed as $printed"
echo "a path with escape and bidirectional bytes is printed escaped"

if [ -n "$skipped" ]; then
    echo "not tried here:$skipped"
fi
