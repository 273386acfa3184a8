#!/bin/sh
# Fetches one npm package at a pinned version, checks its tarball against the sha512 integrity
# the registry published for it, and unpacks it into DEST (replacing what was there). npm pack
# fetches the package alone: nothing unpinned comes along as a dependency.
#   npm-fetch.sh NAME@VERSION sha512-... DEST
set -eu
package=$1 integrity=$2 dest=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tarball=$(cd "$work" && npm pack --silent "$package" | tail -n 1)
actual="sha512-$(openssl dgst -sha512 -binary "$work/$tarball" | base64 -w0)"
if [ "$actual" != "$integrity" ]; then
    echo "$package: integrity mismatch ($actual)" >&2
    exit 1
fi
rm -rf "$dest"
mkdir -p "$dest"
tar xzf "$work/$tarball" -C "$dest" --strip-components=1
