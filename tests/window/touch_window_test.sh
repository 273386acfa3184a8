#!/bin/sh
# A touch from the viewer's window under Xvfb, as a person gives one: the pointer moved onto the
# lower screen of examples/touch's ROM through XTEST and its button pressed, once as a click and
# once held while it moves; a press on the upper screen touches nothing. The window is titled with
# the ROM's name. After each, the window's capture must show the dots; after Escape the --dump of
# its last frame must hold them, every pixel of the lower screen, and the touch box unlit.
#
#   touch_window_test.sh VIEWER ROM MACHINE
set -eu
viewer=$1 rom=$2 machine=$3
here=$(dirname "$0")
. "$here/../../tools/facts/console_facts.sh"
work=$(mktemp -d)
xvfb="" view=""
cleanup() {
    [ -n "$view" ] && kill "$view" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
. "$here/xvfb.sh"
start_xvfb 1024x1280 "$work" || exit 1
scale=3

"$viewer" "$rom" --machine "$machine" --scale "$scale" --dump "$work/last.dump" >"$work/view.log" 2>&1 &
view=$!
window=$(find_window || true)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/view.log"; exit 1; }
for _ in $(seq 600); do xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && break; sleep 0.1; done
# The window names the ROM, not the demo's keys.
title=$(xdotool getwindowname "$window")
[ "$title" = "vexlo - $(basename "$rom") - F12 screenshot, Esc quits" ] || {
    echo "the window is titled \"$title\""; exit 1; }

# dots_shown [DOTS...]: waits (a minute at most) until a capture of the window shows a dot at each
# X:Y of the lower screen, and the touch box unlit, then returns; else says what it last saw.
dots_shown() {
    until=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt "$until" ]; do
        if timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null &&
            python3 "$here/../kit/touch_picture.py" "$work/shot.png" "$scale" "$@" >"$work/why" 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    echo "the window never showed dots at $*: $(cat "$work/why")"; cat "$work/view.log"; exit 1
}
# The pointer at pixel X, Y of the lower screen: the middle of that console pixel in the window.
at() { echo $(( $1 * scale + scale / 2 )) $(( (SCREEN_HEIGHT + $2) * scale + scale / 2 )); }

# The program's first picture (its boxes drawn, nothing touched): a press before it has started
# reaches no program.
dots_shown
xdotool mousemove --window "$window" $(at 100 50) click 1
dots_shown 100:50
# A press held over frames while the pointer moves: the pen follows it.
xdotool mousemove --window "$window" $(at 30 150) mousedown 1
sleep 0.2
xdotool mousemove --window "$window" $(at 31 152)
sleep 0.2
xdotool mouseup 1
dots_shown 100:50 30:150 31:152
# A click on the upper screen is no touch.
xdotool mousemove --window "$window" $(( 200 * scale )) $(( 100 * scale )) click 1
sleep 0.5
xdotool key Escape
for _ in $(seq 300); do kill -0 "$view" 2>/dev/null || break; sleep 0.1; done
wait "$view" || { echo "the viewer exited with status $?"; cat "$work/view.log"; exit 1; }
view=""
python3 "$here/../kit/touch_picture.py" --dump "$work/last.dump" 1 100:50 30:150 31:152 ||
    { echo "the last frame's dump is not the dots alone"; exit 1; }
echo "window touch test passed on $machine: a click, a held press that moved, none on the upper screen"
