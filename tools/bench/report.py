#!/usr/bin/env python3
"""Runs vexlo-bench and prints one table: nanoseconds per line (median of the repetitions) and the
ratios ours / limit and ours / each peer. Below 1 means ours is faster.

    report.py BENCH_BINARY [extra benchmark flags]"""
import json
import subprocess
import sys

binary = sys.argv[1]
run = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=5",
                      "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
                      *sys.argv[2:]], check=True, capture_output=True, text=True)
report = json.loads(run.stdout)

times = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]  # BM_<who>_<kind>/<case>
    who_kind, _, case = name.partition("/")
    times[(who_kind[3:], b.get("label", "") or case)] = b["real_time"]

ctx = report["context"]
print(f"host: {ctx.get('host_name', '?')}, {ctx.get('num_cpus', '?')} CPUs at "
      f"{ctx.get('mhz_per_cpu', '?')} MHz; median of 5 runs; ns per line")
peers = ["sdl2gfx", "cairo", "agg"]
cases = [label for (who, label) in times if who == "ours_plain"]
for kind in ("plain", "aa"):
    header = f"{'segment':<13} {'ours':>8} {'limit':>8} {'ours/limit':>10}"
    for p in peers:
        header += f" {p:>10} {'ours/' + p:>12}"
    print()
    print("drawNormalLine" if kind == "plain" else "drawAALine")
    print(header)
    for case in cases:
        ours = times[(f"ours_{kind}", case)]
        limit = times[(f"limit_{kind}", case)]
        row = f"{case:<13} {ours:8.0f} {limit:8.0f} {ours / limit:10.2f}"
        for p in peers:
            t = times[(f"{p}_{kind}", case)]
            row += f" {t:10.0f} {ours / t:12.4f}"
        print(row)
clear = times.get(("clear", "")) or next(v for (w, _), v in times.items() if w == "clear")
print(f"\nframebuffer clear (memset of 98,304 bytes): {clear:.0f} ns")
