#!/bin/sh
# Headless screenshots decode to exactly the expected pictures, from the ROM and the simulation.
#   headless_png_test.sh VIEWER PICTURES_DIR
set -eu
viewer=$1 pictures=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in "" "--sim"; do
    # shellcheck disable=SC2086
    "$viewer" $source --headless --frames 3 --scale 2 --screenshot "$work/aliased.png" >/dev/null
    python3 "$here/check_picture.py" "$work/aliased.png" 2 aliased "$pictures"
    # shellcheck disable=SC2086
    "$viewer" $source --headless --frames 5 --keys R@1 --screenshot "$work/antialiased.png" >/dev/null
    python3 "$here/check_picture.py" "$work/antialiased.png" 3 antialiased "$pictures"
done
