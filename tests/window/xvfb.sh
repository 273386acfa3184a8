# start_xvfb SCREEN WORK: an Xvfb of SCREEN (1280x800) on a display it picks itself, since other
# window tests may be starting theirs at the same time; its pid in $xvfb, DISPLAY exported. It
# returns only once the display takes a client: on a loaded new system a client may find no
# display to open, with Xvfb running and its number written. -noreset: by default Xvfb
# resets itself whenever its last client leaves, and a client that connects during the reset
# (this check, a test's watcher, the viewer itself) is refused or loses its windows. Every wait
# is bounded by a minute, which a loaded machine stays well inside. Sourced by the window tests.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$2/display" 2>"$2/xvfb.log" &
    xvfb=$!
    for _ in $(seq 600); do [ -s "$2/display" ] && break; sleep 0.1; done
    [ -s "$2/display" ] || { echo "Xvfb did not start"; cat "$2/xvfb.log"; return 1; }
    DISPLAY=:$(cat "$2/display")
    export DISPLAY
    for _ in $(seq 600); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb's display $DISPLAY takes no client"
    kill -0 "$xvfb" 2>/dev/null && echo "(Xvfb is running)" || echo "(Xvfb has exited)"
    cat "$2/xvfb.log"
    return 1
}

# find_window: the first shown window whose name starts with vexlo, once there is one, within a
# minute. The viewer's first window is made hidden and, on a display whose renderer wants OpenGL,
# replaced by SDL before it is shown: on a loaded machine a search may find that one, gone a
# moment later. Under a window manager a window is shown once framed. A search dies of an X error
# (BadWindow in X_QueryTree) when a window goes away while it walks the tree, as one does when a
# window manager frames it: that search is simply made again.
find_window() {
    for _ in $(seq 600); do
        found=$(xdotool search --onlyvisible --name '^vexlo' 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.1
    done
    return 1
}
