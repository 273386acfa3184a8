#!/bin/sh
# make fuzz: each libFuzzer target for FUZZ_SECONDS (default 60) from the committed seeds, then a
# line a target with its executions and findings. A finding is left in build/fuzz/findings as
# the input that shows it; it belongs in the unit tests as a regression case.
#   run.sh BUILD_DIR
set -eu
build=$1
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)
findings="$build/findings"
mkdir -p "$findings"
status=0
summary=""
for target in lines keyscript pack rom_info; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    log="$build/fuzz_$target.log"
    set +e
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" "$here/corpus/$target" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(find "$findings" -name "$target-*" | wc -l)
    [ $rc -eq 0 ] && [ "$found" -eq 0 ] || status=1
    summary="$summary$(printf '%-10s %12s executions in %ss, %s findings' "$target" "${runs:-?}" "$seconds" "$found")
"
done
printf '%s' "$summary"
[ $status -eq 0 ] || echo "findings in $findings; logs in $build/fuzz_*.log"
exit $status
