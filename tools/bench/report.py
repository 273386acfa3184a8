#!/usr/bin/env python3
"""Runs vexlo-bench for make bench: one table a rasteriser, every figure by the interleaved minimum
(vexlo-bench --interleaved), ours beside its store-only loop and beside each peer, so that a
segment has one figure of ours; then the framebuffer clear by Google Benchmark (the fastest of the
repetitions, since on a shared machine interference only ever adds time). Below 1 means ours is
faster. vexlo-bench itself, without --interleaved, runs Google Benchmark over every rasteriser
and peer, for a closer look at one.

    report.py BENCH_BINARY"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "facts"))
from console_facts import SCREEN_PIXELS  # noqa: E402

REPETITIONS = 7

if len(sys.argv) != 2:
    sys.exit(__doc__.strip().splitlines()[-1].strip())
binary = sys.argv[1]
print("bench: every rasteriser against its store-only loop and its peers, interleaved", file=sys.stderr,
      flush=True)
print(subprocess.run([binary, "--interleaved"], check=True, capture_output=True, text=True).stdout)
with tempfile.TemporaryDirectory() as work:
    out = os.path.join(work, "report.json")
    subprocess.run([binary, f"--benchmark_out={out}", "--benchmark_out_format=json",
                    f"--benchmark_repetitions={REPETITIONS}", "--benchmark_min_time=0.1",
                    "--benchmark_filter=^BM_clear$"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(out) as f:
        report = json.load(f)
ctx = report["context"]
clear = min(b["real_time"] for b in report["benchmarks"] if b.get("run_type") == "iteration")
print(f"host: {ctx.get('host_name', '?')}, {ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz")
print(f"framebuffer clear (memset of one screen, {2 * SCREEN_PIXELS:,} bytes): {clear:.0f} ns, "
      f"fastest of {REPETITIONS} runs")
