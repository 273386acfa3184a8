#!/bin/sh
# A viewer whose machine cannot keep the console's pace says so on standard error, once: the
# viewer is stopped for 0.8 s of every 1.8 s (SIGSTOP, SIGCONT) in a window under Xvfb, which
# loses it about half its frames, from its window's first appearance until it has said so (it
# judges 300 frames at a time, so within about 20 s), or three minutes have passed. The note is
# the event waited for; the bound is only there so that a viewer that never says it fails.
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
"$viewer" --sim 2>"$work/err" >/dev/null &
pid=$!
find_window >/dev/null || fail "no window appeared within 60 s"
for _ in $(seq 100); do
    grep -q "slower than the console" "$work/err" && break
    kill -0 "$pid" 2>/dev/null || fail "the viewer exited before it said it runs slow"
    sleep 1
    kill -STOP "$pid"
    sleep 0.8
    kill -CONT "$pid"
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
said=$(grep -c "slower than the console" "$work/err" || true)
[ "$said" -eq 1 ] || fail "the viewer said it runs slow $said times, not once"
grep -q "the sim machine cannot keep its pace" "$work/err" || fail "the note names no machine"
echo "pace note test passed: $(grep "slower than the console" "$work/err")"
