#!/bin/sh
# Fetches one npm package at a pinned version, checks its tarball against the sha512 integrity
# the registry published for it, and unpacks it into DEST (replacing what was there). npm pack
# fetches the package alone: nothing unpinned comes along as a dependency. A download that fails
# (no network, a proxy, a certificate npm does not trust) is said as such, with npm's own words,
# apart from a tarball whose integrity does not match; either way DEST is left as it was.
#   npm-fetch.sh NAME@VERSION sha512-... DEST
set -eu
package=$1 integrity=$2 dest=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# npm's cache in the temporary folder too: nothing of the package is left in the user's ~/.npm.
if ! (cd "$work" && npm pack --loglevel=error --cache "$work/npm-cache" "$package" \
    >"$work/npm.out" 2>"$work/npm.err"); then
    echo "npm-fetch.sh: $package: download failed; npm said:" >&2
    sed 's/^/  /' "$work/npm.err" >&2
    exit 1
fi
tarball=$(tail -n 1 "$work/npm.out")
if [ -z "$tarball" ] || [ ! -f "$work/$tarball" ]; then
    echo "npm-fetch.sh: $package: download failed: npm pack wrote no tarball" >&2
    sed 's/^/  /' "$work/npm.err" >&2
    exit 1
fi
actual="sha512-$(openssl dgst -sha512 -binary "$work/$tarball" | base64 -w0)"
if [ "$actual" != "$integrity" ]; then
    echo "npm-fetch.sh: $package: integrity mismatch: the tarball is $actual, the pin $integrity" >&2
    exit 1
fi
mkdir -p "$work/unpacked"
# A tarball's own modes (some packages store folders as drw-rw-rw-) would make the package
# unreadable to anyone but root, or writable by all: everything gets the same modes whoever
# unpacks it, readable by every user.
tar xzf "$work/$tarball" -C "$work/unpacked" --strip-components=1 --no-same-owner \
    --no-same-permissions
chmod -R u=rwX,go=rX "$work/unpacked"
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$work/unpacked" "$dest"
