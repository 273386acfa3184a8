#!/bin/sh
# Installs the Debian packages of the named lists (run: packages-run.txt; test: packages-test.txt)
# that are missing: with apt-get when run as root, otherwise it prints the exact command and
# fails. The command is said with sudo where sudo is installed, and otherwise as su -c, which every
# Debian has (a fresh one has no sudo).
#   ensure-packages.sh run [test]
set -eu
here=$(dirname "$0")
missing=""
for list in "$@"; do
    [ -f "$here/packages-$list.txt" ] || { echo "ensure-packages.sh: no list '$list'" >&2; exit 2; }
    for p in $(grep -v '^#' "$here/packages-$list.txt"); do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$status" = "installed" ] || missing="$missing $p"
    done
done
# Some builds of nodejs bring their own npm, which Debian packages apart.
case $missing in *" npm"*) command -v npm >/dev/null 2>&1 && missing=$(echo "$missing" | sed 's/ npm\b//') ;; esac
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
else
    install="apt-get install -y --no-install-recommends$missing"
    if command -v sudo >/dev/null 2>&1; then
        echo "These Debian packages are missing. Install them with:" >&2
        echo "  sudo $install" >&2
    else
        echo "These Debian packages are missing. Install them as root (su asks for root's password):" >&2
        echo "  su -c '$install'" >&2
    fi
    exit 1
fi
