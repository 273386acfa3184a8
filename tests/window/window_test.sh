#!/bin/sh
# The viewer in a real X window under Xvfb: the window must open at the expected scale and fit
# the screen, show the aliased picture, and switch on taps of every switching key shorter than a
# frame (sent through XTEST, as a keyboard would), and on a press held over several frames.
#
#   window_test.sh VIEWER PICTURES_DIR SCREEN SCALE [VIEWER ARGUMENTS...]
#
# SCREEN is Xvfb's, as 1280x800, or 1366x768+openbox to run that window manager on it, or
# 1366x768+openbox-late to start it only once the window is open, as a slow one frames the window
# late; SCALE the one the window must take. The whole window, its frame and title bar included,
# must lie on the screen.
set -eu
viewer=$1 pictures=$2 screen=${3%+*} scale=$4
wm="" late=""
case $3 in *+*) wm=${3#*+} ;; esac
case $wm in *-late) wm=${wm%-late} late=1 ;; esac
shift 4
here=$(dirname "$0")
. "$here/../../tools/facts/console_facts.sh"
work=$(mktemp -d)
xvfb=""
view=""
wm_pid=""
watch=""
cleanup() {
    [ -n "$watch" ] && kill "$watch" 2>/dev/null || true
    [ -n "$view" ] && kill "$view" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

. "$here/xvfb.sh"
start_xvfb "$screen" "$work" || exit 1
# The window manager is ready once it runs the command given to it with --startup. Openbox
# announces itself on the root window earlier, and a window mapped between the two may never be
# framed (in 1 of 8 starts, with 16 at once); one that exits at start gets three tries.
# Its settings and cache are the test's own, never the user's, nor shared with another test's.
start_wm() {
    mkdir -p "$work/config" "$work/cache"
    for _ in 1 2 3; do
        XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
            "$wm" --startup "touch '$work/wm-ready'" >"$work/wm.log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 300); do
            [ -e "$work/wm-ready" ] && break 2
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$wm_pid" 2>/dev/null || true
        sleep 0.5
    done
    if [ ! -e "$work/wm-ready" ]; then
        echo "$wm did not start on $DISPLAY"; cat "$work/wm.log"
        kill -0 "$xvfb" 2>/dev/null && echo "(Xvfb is running)" || echo "(Xvfb has exited)"
        cat "$work/xvfb.log"
        exit 1
    fi
}
[ -n "$wm" ] && [ -z "$late" ] && start_wm

"$viewer" "$@" >"$work/view.log" 2>&1 &
view=$!
# Every window of the viewer's shown in its first seconds, looked for every 20 ms: a window shown
# and replaced at start lives only a moment. The hidden one SDL replaces before showing it is
# no window a user meets.
( for _ in $(seq 150); do xdotool search --onlyvisible --name '^vexlo' 2>/dev/null || true; sleep 0.02; done ) >"$work/seen" &
watch=$!
window=$(find_window || true)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/view.log"; exit 1; }
[ -n "$late" ] && sleep 0.5 && start_wm
# A window manager maps the window once it has framed it: on a loaded new system that takes
# many seconds. One started late finds the window already mapped on the root window, and unmaps
# it for a moment while it moves it into its frame: under one, the window is ready only once it
# is in a frame and viewable there. The frame is asked for first: a window seen viewable on the
# root window a moment before it was framed would pass the other way round.
in_frame() {
    [ -z "$wm" ] || ! xwininfo -children -id "$window" 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)'
}
viewable() { in_frame && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
mapped=""
for _ in $(seq 600); do viewable && mapped=1 && break; sleep 0.1; done
if [ -z "$mapped" ]; then
    echo "the window was never mapped${wm:+ in a frame}"
    xwininfo -children -stats -id "$window" | grep -E 'Parent window|Map State|geometry'
    cat "$work/view.log"
    if [ -n "$wm" ]; then
        kill -0 "$wm_pid" 2>/dev/null && echo "($wm is running)" || echo "($wm has exited)"
        cat "$work/wm.log" "$work/cache/openbox/openbox.log" 2>/dev/null
    fi
    exit 1
fi

# One window, from its first map to its close: the one found first is the only one there is.
wait "$watch"
watch=""
windows=$(sort -u "$work/seen" | tr '\n' ' ')
if [ "$windows" != "$window " ]; then
    echo "the viewer made more than one window: $windows (the first found: $window)"
    exit 1
fi

# The window's size: both screens at the scale, once the viewer has fitted it to its frame, which
# a loaded machine may take seconds over (the ROM's machine boots before the first frame).
want_width=$((SCREEN_WIDTH * scale)) want_height=$((2 * SCREEN_HEIGHT * scale))
for _ in $(seq 600); do
    eval "$(timeout 10 xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq "$want_width" ] && [ "$HEIGHT" -eq "$want_height" ] && break
    sleep 0.1
done
if [ "$WIDTH" -ne "$want_width" ] || [ "$HEIGHT" -ne "$want_height" ]; then
    echo "window is ${WIDTH}x${HEIGHT}, want ${want_width}x${want_height} (scale $scale)"; exit 1
fi
# The frame the window manager put around the window (none without one), all on the screen.
screen_width=${screen%x*} screen_height=${screen#*x}
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
left=${extents%%,*} rest=${extents#*,}
right=${rest%%,*} rest=${rest#*,}
top=${rest%%,*} bottom=${rest#*,}
[ -n "$extents" ] || left=0 right=0 top=0 bottom=0
if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] ||
   [ $((x + WIDTH + right)) -gt "$screen_width" ] || [ $((y + HEIGHT + bottom)) -gt "$screen_height" ]; then
    echo "window ${WIDTH}x${HEIGHT} at ($x, $y) with a frame of $top/$left/$bottom/$right" \
         "(top/left/bottom/right) is not all on the ${screen} screen"
    exit 1
fi

# Captures the window until it shows the picture, for up to a minute: on a loaded machine the
# first frames come late, and while a window manager is still framing the window a capture can
# fail ("Resource temporarily unavailable"), which is tried again.
expect_picture() {
    rm -f "$work/$1.png"
    until=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt "$until" ]; do
        # A capture of a window that is gone or being re-framed has hung: bounded, as every wait.
        if timeout 10 import -window "$window" "$work/$1.png" 2>"$work/import.log" &&
            python3 "$here/check_picture.py" "$work/$1.png" "$scale" "$1" "$pictures" >/dev/null 2>&1; then
            break
        fi
        sleep 0.25
    done
    if [ ! -f "$work/$1.png" ]; then
        echo "no capture of the window"; cat "$work/import.log"
        xwininfo -children -stats -id "$window" 2>&1 | grep -E 'Parent window|Map State|geometry|error'
        exit 1
    fi
    python3 "$here/check_picture.py" "$work/$1.png" "$scale" "$1" "$pictures"
}

expect_picture aliased
timeout 60 xdotool windowfocus --sync "$window" || { echo "the window never took the focus"; xwininfo -stats -id "$window" | grep -E "Map State|geometry"; exit 1; }

# Taps of 5 ms, well inside one frame of 16.7 ms.
for key in r l q w; do
    xdotool key --delay 5 "$key"
    case $key in r | q) expect_picture antialiased ;; *) expect_picture aliased ;; esac
done

xdotool keydown r
sleep 0.2
xdotool keyup r
expect_picture antialiased

xdotool key Escape
for _ in $(seq 300); do kill -0 "$view" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$view" 2>/dev/null; then echo "Escape did not close the viewer"; exit 1; fi
wait "$view" || { echo "the viewer exited with status $?"; cat "$work/view.log"; exit 1; }
view=""
# The window writes --dump and --screenshot of its last frame when it closes, as a headless run
# does: here after --frames, with R pressed in the script.
"$viewer" --sim --frames 5 --keys R@1 --dump "$work/window.dump" --screenshot "$work/window.png" \
    >"$work/outputs.log" 2>&1 || { echo "the window run with outputs failed"; cat "$work/outputs.log"; exit 1; }
[ "$(wc -c <"$work/window.dump")" -eq "$(wc -c <"$pictures/blank.screens")" ] || { echo "the window wrote no whole --dump"; exit 1; }
python3 "$here/check_picture.py" "$work/window.png" 3 antialiased "$pictures" ||
    { echo "the window's --screenshot is not the last frame"; exit 1; }

echo "window test passed: ${WIDTH}x${HEIGHT} at scale $scale on $screen${wm:+ under $wm}, frame $top/$left/$bottom/$right"
