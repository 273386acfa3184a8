#!/usr/bin/env python3
"""Runs vexlo-bench and prints the ratios of our rasterisers to their store-only loops by the
interleaved minimum (vexlo-bench --interleaved), then one table a rasteriser against the peers:
nanoseconds per line by Google Benchmark (the fastest of the repetitions, since on a shared machine
interference only ever adds time) and the ratios ours / each peer. The two measure differently
(short batches in turn against long runs), so each table's figures are its own: a ratio is never
put beside a time of the other's. Below 1 means ours is faster.

    report.py BENCH_BINARY [extra benchmark flags]"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "facts"))
from console_facts import SCREEN_PIXELS  # noqa: E402

REPETITIONS = 7


def progress(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


binary = sys.argv[1]
progress("the rasterisers against their store-only loops, interleaved")
interleaved = subprocess.run([binary, "--interleaved"], check=True, capture_output=True,
                             text=True).stdout
print(interleaved)
# The measurements go to a file; the console's lines, one a measurement, are counted as they come,
# to say how far the run is every 10 s.
listed = subprocess.run([binary, "--benchmark_list_tests", *sys.argv[2:]], check=True,
                        capture_output=True, text=True).stdout.split()
total = len(listed) * REPETITIONS
with tempfile.TemporaryDirectory() as work:
    out = os.path.join(work, "report.json")
    run = subprocess.Popen([binary, f"--benchmark_out={out}", "--benchmark_out_format=json",
                            f"--benchmark_repetitions={REPETITIONS}", "--benchmark_min_time=0.1",
                            "--benchmark_report_aggregates_only=false", *sys.argv[2:]],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    done, said = 0, time.monotonic()
    for line in run.stdout:
        done += line.startswith("BM_") and not line.split()[0].endswith(("_mean", "_median",
                                                                          "_stddev", "_cv"))
        if time.monotonic() - said >= 10:
            said = time.monotonic()
            progress(f"the host benchmark: {done} of {total} measurements")
    if run.wait() != 0:
        sys.exit(f"report.py: {binary} failed with status {run.returncode}")
    with open(out) as f:
        report = json.load(f)

times = {}
for b in report["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name = b["run_name"]  # BM_<who>_<kind>/<case>
    who_kind, _, case = name.partition("/")
    key = (who_kind[3:], b.get("label", "") or case)
    times[key] = min(times.get(key, float("inf")), b["real_time"])

ctx = report["context"]
print(f"host: {ctx.get('host_name', '?')}, {ctx.get('num_cpus', '?')} CPUs at "
      f"{ctx.get('mhz_per_cpu', '?')} MHz; fastest of 7 runs; ns per line")
peers = ["sdl2gfx", "cairo", "agg"]
# Each rasteriser of the list, in its order, by its id (BM_ours_<id>); the context names its function.
kinds = list(dict.fromkeys(who[len("ours_"):] for (who, _) in times if who.startswith("ours_")))
cases = list(dict.fromkeys(label for (who, label) in times if who == f"ours_{kinds[0]}"))
for kind in kinds:
    function = ctx.get(f"rasteriser_{kind}", kind)
    header = f"{'segment':<13} {'ours':>8}"
    for p in peers:
        header += f" {p:>10} {'ours/' + p:>12}"
    print()
    print(function)
    print(header)
    for case in cases:
        ours = times[(f"ours_{kind}", case)]
        row = f"{case:<13} {ours:8.0f}"
        for p in peers:
            t = times.get((f"{p}_{kind}", case))
            row += f" {t:10.0f} {ours / t:12.4f}" if t else f" {'-':>10} {'-':>12}"
        print(row)
clear = [v for (w, _), v in times.items() if w == "clear"]
if clear:
    print(f"\nframebuffer clear (memset of one screen, {2 * SCREEN_PIXELS:,} bytes): {clear[0]:.0f} ns")
