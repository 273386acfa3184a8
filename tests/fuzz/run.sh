#!/bin/sh
# make fuzz: each libFuzzer target for FUZZ_SECONDS (default 60) from the committed seeds, then a
# line a target with its executions and findings. A finding is left in build/fuzz/findings as
# the input that shows it; it belongs in the unit tests as a regression case. While a target runs,
# a line every 10 s says how far it is.
#   run.sh BUILD_DIR
set -eu
build=$1
seconds=${FUZZ_SECONDS:-60}
# libFuzzer takes 0, a negative number or text as no limit at all, and 1.5 as 1.
case $seconds in
    '' | *[!0-9]* | 0 | 0*) echo "run.sh: FUZZ_SECONDS must be a whole number of seconds from 1, not '$seconds'" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
findings="$build/findings"
mkdir -p "$findings"
status=0
summary=""
for target in lines keyscript pack rom_info; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    log="$build/fuzz_$target.log"
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" "$here/corpus/$target" >"$log" 2>&1 &
    pid=$!
    waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 1
        waited=$((waited + 1))
        if [ $((waited % 10)) -eq 0 ]; then
            # libFuzzer's own lines begin with the executions so far: #1234.
            done_so_far=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
            echo "fuzz: $target: ${waited} s of ${seconds} s, ${done_so_far:-0} executions so far"
        fi
    done
    rc=0
    wait "$pid" || rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(find "$findings" -name "$target-*" | wc -l)
    [ $rc -eq 0 ] && [ "$found" -eq 0 ] || status=1
    summary="$summary$(printf '%-10s %12s executions in %ss, %s findings' "$target" "${runs:-?}" "$seconds" "$found")
"
done
printf '%s' "$summary"
[ $status -eq 0 ] || echo "findings in $findings; logs in $build/fuzz_*.log"
exit $status
