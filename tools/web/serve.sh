#!/bin/sh
# make web-serve: build/web on 127.0.0.1 only, port PORT (default 8000), until interrupted.
#   serve.sh DIR
set -eu
dir=$1 port=${PORT:-8000}
[ -f "$dir/index.html" ] || { echo "serve.sh: $dir has no site (make web first)" >&2; exit 1; }
echo "vexlo: http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$dir" "$port"
