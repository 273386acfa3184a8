#!/bin/sh
# The check every build makes of tools/facts: the committed copies pass; a copy changed anywhere
# (its last byte, one byte more at its end, its first byte) or missing fails it, naming that copy
# and what to run; --write makes copies that pass again.
#   facts_check_test.sh FACTS_TOOL FACTS_DIR
set -eu
tool=$1 facts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
copies="console.mjs console_facts.py console_facts.sh"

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
        grep -q "$work/dir/$copy no longer says what the console's headers say: run \`make facts\`" \
            "$work/err" || fail "$copy changed ($how): the check said $(cat "$work/err")"
        [ "$(grep -c "no longer says" "$work/err")" -eq 1 ] ||
            fail "$copy changed ($how): the check names other copies too: $(cat "$work/err")"
    done
done
"$tool" --write "$work/dir" && "$tool" --check "$work/dir" 2>"$work/err" ||
    fail "copies written again fail the check: $(cat "$work/err")"
echo "the facts check fails on a copy changed at its start or end, longer, shorter or missing, naming it"
