#!/bin/sh
# Debian packages unpacked into a folder of the build, never installed: programs that a test runs
# as itself and that the system must not run as services (installing nginx starts one on port 80).
# apt-get download checks each package against the signed index apt already holds.
#   debian-fetch.sh DEST PACKAGE...
set -eu
dest=$1
shift
rm -rf "$dest.new"
mkdir -p "$dest.new/debs"
if ! (cd "$dest.new/debs" && apt-get download -q "$@" >"$dest.new/log" 2>&1); then
    echo "debian-fetch.sh: cannot download $*:" >&2
    cat "$dest.new/log" >&2
    exit 1
fi
for deb in "$dest.new"/debs/*.deb; do
    dpkg-deb -x "$deb" "$dest.new/root"
done
rm -rf "$dest"
mv "$dest.new" "$dest"
touch "$dest/ready"
