#!/bin/sh
# A build is used by more people than the one who made it: root builds, a user runs the viewer;
# CI builds as root, which no mode stops. Everything fetched into the build (the melonDS core, the
# browser tests' npm packages) and the page built from it must be readable by every user and
# writable by nobody else, whoever unpacked it; and where this tree's folders let another user in,
# the viewer must run the ROM on the melonDS machine as `nobody`.
#   other_user_test.sh VIEWER ROM FETCHED_DIR...
set -eu
viewer=$1 rom=$2
shift 2
fail() { echo "FAIL: $*"; exit 1; }

for dir in "$@"; do
    [ -d "$dir" ] || fail "$dir is not there"
    # Readable (and for folders, enterable) by all; never writable by group or others.
    bad=$(find "$dir" \( -type d \( ! -perm -0555 -o -perm /0022 \) \) -o \
                      \( -type f \( ! -perm -0444 -o -perm /0022 \) \) | head -n 5)
    [ -z "$bad" ] || fail "modes another user cannot use, or may change, under $dir:
$(for f in $bad; do ls -ld "$f"; done)"
done
echo "every file under $# fetched folders is readable by all and writable only by its owner"

if [ "$(id -u)" -ne 0 ]; then
    echo "running as $(id -un): the other tests already use the build as an ordinary user"
    exit 0
fi
# Another user needs to pass through every folder above the build, which a home folder may forbid.
as_nobody() { HOME="$work" setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chown nobody:nogroup "$work"
if ! as_nobody test -x "$(dirname "$viewer")" -a -r "$rom"; then
    echo "SKIP: a folder above $(dirname "$viewer") lets no other user in, so nobody else can use this tree at all"
    exit 77
fi
run="--machine melonds --headless --frames 3 --keys R@1"
# shellcheck disable=SC2086
if ! as_nobody "$viewer" "$rom" $run --dump "$work/theirs.raw" >"$work/out" 2>&1; then
    fail "the viewer failed as nobody on the melonDS machine:
$(cat "$work/out")"
fi
# shellcheck disable=SC2086
"$viewer" "$rom" $run --dump "$work/ours.raw" >/dev/null
cmp -s "$work/ours.raw" "$work/theirs.raw" || fail "the viewer as nobody showed another frame than as root"
echo "the viewer ran the ROM on the melonDS machine as nobody"
