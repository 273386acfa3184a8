#!/bin/sh
# The check every build makes of a generator's copies (tools/facts, the melonDS core's buttons):
# the committed copies pass; a copy changed anywhere (its last byte, one byte more at its end, its
# first byte) or missing fails it, naming that copy and what to run; --write says what it wrote
# and makes copies that pass again.
#   facts_check_test.sh TOOL DIR COPY...
set -eu
tool=$1 facts=$2
shift 2
copies=$*
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

fresh() { rm -rf "$work/dir"; mkdir "$work/dir"; for c in $copies; do cp "$facts/$c" "$work/dir/"; done; }
fresh
"$tool" --check "$work/dir" 2>"$work/err" || fail "the committed copies fail the check: $(cat "$work/err")"

# change COPY HOW: the copy changed as HOW says, in place.
change() {
    python3 - "$work/dir/$1" "$2" <<'PY'
import sys
path, how = sys.argv[1], sys.argv[2]
data = bytearray(open(path, "rb").read())
if how == "last":
    data[-1] ^= 0x01
elif how == "first":
    data[0] ^= 0x01
elif how == "longer":
    data += b"\n"
elif how == "shorter":
    del data[-1]
open(path, "wb").write(data)
PY
}
for copy in $copies; do
    for how in last first longer shorter missing; do
        fresh
        if [ "$how" = missing ]; then rm "$work/dir/$copy"; else change "$copy" "$how"; fi
        if "$tool" --check "$work/dir" 2>"$work/err"; then
            fail "$copy changed ($how) passes the check"
        fi
        grep -q "$work/dir/$copy no longer agrees with .*: run \`make facts\`" \
            "$work/err" || fail "$copy changed ($how): the check said $(cat "$work/err")"
        [ "$(grep -c "no longer agrees" "$work/err")" -eq 1 ] ||
            fail "$copy changed ($how): the check names other copies too: $(cat "$work/err")"
    done
done
# The last copy changed: --write names it as written and the others as unchanged.
"$tool" --write "$work/dir" >"$work/out" || fail "--write failed"
for c in $copies; do
    said=$([ "$c" = "$copy" ] && echo written || echo unchanged)
    grep -qx "$work/dir/$c: $said" "$work/out" || fail "--write said $(cat "$work/out"), not $c: $said"
done
"$tool" --check "$work/dir" 2>"$work/err" || fail "copies written again fail the check: $(cat "$work/err")"
echo "the facts check fails on a copy changed at its start or end, longer, shorter or missing, naming it"
