#!/bin/sh
# The viewer in a real X window under Xvfb: the window must show the aliased picture at scale 3,
# and after a press of R (sent through XTEST, as a keyboard would) the anti-aliased one.
#
#   window_test.sh VIEWER FIXTURES_DIR [VIEWER ARGUMENTS...]
set -eu
viewer=$1 fixtures=$2
shift 2
here=$(dirname "$0")
work=$(mktemp -d)
xvfb=""
view=""
cleanup() {
    [ -n "$view" ] && kill "$view" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

"$viewer" "$@" --scale 3 >"$work/view.log" 2>&1 &
view=$!
window=$(timeout 20 xdotool search --sync --name '^vexlo' | head -n 1)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/view.log"; exit 1; }

# Captures the window until it shows the picture, for up to about ten seconds: on a loaded
# machine the first frames come late.
expect_picture() {
    for _ in $(seq 40); do
        import -window "$window" "$work/$1.png"
        python3 "$here/check_picture.py" "$work/$1.png" 3 "$1" "$fixtures" >/dev/null 2>&1 && break
        sleep 0.25
    done
    python3 "$here/check_picture.py" "$work/$1.png" 3 "$1" "$fixtures"
}

expect_picture aliased

xdotool windowfocus --sync "$window"
xdotool keydown r
sleep 0.2
xdotool keyup r
expect_picture antialiased

xdotool key Escape
for _ in $(seq 50); do kill -0 "$view" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$view" 2>/dev/null; then echo "Escape did not close the viewer"; exit 1; fi
wait "$view" || { echo "the viewer exited with status $?"; cat "$work/view.log"; exit 1; }
view=""
echo "window test passed"
