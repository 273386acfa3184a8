#!/bin/sh
# `make run`: the window on the ROM where there is a display; without one, the two pictures as
# PNG files, headless.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
view="$top/build/host/vexlo-view"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$view" "$top/build/vexlo.nds"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): writing the two pictures headless."
mkdir -p "$top/build/shots"
"$view" "$top/build/vexlo.nds" --headless --frames 3 --screenshot "$top/build/shots/aliased.png"
"$view" "$top/build/vexlo.nds" --headless --frames 5 --keys R@1 \
    --screenshot "$top/build/shots/antialiased.png"
