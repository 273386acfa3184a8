#!/bin/sh
# A viewer whose machine cannot keep the console's pace says so on standard error, once: the
# viewer is stopped for 0.8 s of every 1.8 s (SIGSTOP, SIGCONT) in a window under Xvfb, which
# loses it about half its frames, until it has said so or 40 s have passed.
#
#   pace_note_test.sh VIEWER
set -eu
viewer=$1
work=$(mktemp -d)
xvfb="" pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; sed 's/^/  viewer: /' "$work/err" 2>/dev/null; exit 1; }

. "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x1280 "$work" || fail "no display"
"$viewer" --sim --frames 3000 2>"$work/err" >/dev/null &
pid=$!
for _ in $(seq 22); do
    grep -q "slower than the console" "$work/err" && break
    sleep 1
    kill -STOP "$pid" 2>/dev/null || break
    sleep 0.8
    kill -CONT "$pid" 2>/dev/null || break
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
said=$(grep -c "slower than the console" "$work/err" || true)
[ "$said" -eq 1 ] || fail "the viewer said it runs slow $said times, not once"
grep -q "the sim machine cannot keep its pace" "$work/err" || fail "the note names no machine"
echo "pace note test passed: $(grep "slower than the console" "$work/err")"
