"""The suite as users' machines run it: each run of both test presets (host and sanitize) under
one condition, then which test failed how often and how.

Conditions: idle (nothing else running); loaded (a busy loop on every CPU beside it); two (the
suite pinned to two CPUs, as `taskset -c 0,1 make test` runs it); one (pinned to one CPU). Under
each, CTest runs as many tests at once as `make test` would there: as many as the CPUs it may use.

    python3 tests/stress.py [--runs N] [--conditions idle,loaded,two,one,one] [--short]

--short is one loaded run and one on two CPUs. The tree must be built (`make test` once builds
both presets); each run's CTest output and JUnit file are kept in build/stress/. Exit 0 only
when every run passed.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRESETS = ["host", "sanitize"]
CONDITIONS = ["idle", "loaded", "two", "one"]


def pinned(condition):
    """The CPUs the suite may use under condition, or None for all."""
    cpus = sorted(os.sched_getaffinity(0))
    if condition == "two":
        return cpus[:2]
    if condition == "one":
        return cpus[:1]
    return None


def busy_loops():
    """A busy loop on every CPU, each in a process group of its own so that it dies with us."""
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True)
            for _ in os.sched_getaffinity(0)]


def run_preset(preset, cpus, log_dir, label):
    jobs = len(cpus) if cpus else len(os.sched_getaffinity(0))
    command = ["ctest", "--preset", preset, "-j", str(jobs)]
    if cpus:
        command = ["taskset", "-c", ",".join(map(str, cpus))] + command
    log = os.path.join(log_dir, f"{label}-{preset}.log")
    with open(log, "w") as out:
        status = subprocess.run(command, cwd=TOP, stdout=out, stderr=subprocess.STDOUT).returncode
    junit = os.path.join(TOP, "build", preset, "tests.xml")
    kept = os.path.join(log_dir, f"{label}-{preset}.xml")
    failed = []
    if os.path.exists(junit):
        shutil.copyfile(junit, kept)
        report = subprocess.run([sys.executable, os.path.join(TOP, "tests", "report.py"), kept,
                                 "--failures"], capture_output=True, text=True)
        failed = [line.split("\t", 1) for line in report.stdout.splitlines() if "\t" in line]
    if status != 0 and not failed:
        failed = [[f"({preset}: ctest itself)", f"exit {status}; see {log}"]]
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--conditions", default="idle,loaded,two,one,one")
    parser.add_argument("--short", action="store_true")
    args = parser.parse_args()
    if args.short:
        plan = [("loaded", 1), ("two", 1)]
    else:
        names = args.conditions.split(",")
        unknown = [n for n in names if n not in CONDITIONS]
        if unknown or args.runs < 1:
            parser.error(f"conditions are {', '.join(CONDITIONS)}; runs at least 1")
        plan = [(n, args.runs) for n in names]
    for preset in PRESETS:
        if not os.path.exists(os.path.join(TOP, "build", preset, "CTestTestfile.cmake")):
            sys.exit(f"stress.py: build/{preset} is not built: run `make test` once first")
    log_dir = os.path.join(TOP, "build", "stress")
    os.makedirs(log_dir, exist_ok=True)

    runs = {}      # condition -> runs made
    failures = {}  # (test, condition) -> [what it said each time]
    seen = {}      # condition -> how many times it appears in the plan, for the labels
    for condition, count in plan:
        seen[condition] = seen.get(condition, 0) + 1
        for k in range(count):
            label = f"{condition}{seen[condition]}-{k + 1}"
            loops = busy_loops() if condition == "loaded" else []
            started = time.monotonic()
            try:
                failed = []
                for preset in PRESETS:
                    failed += run_preset(preset, pinned(condition), log_dir, label)
            finally:
                for loop in loops:
                    os.killpg(loop.pid, signal.SIGKILL)
                    loop.wait()
            runs[condition] = runs.get(condition, 0) + 1
            for name, said in failed:
                failures.setdefault((name, condition), []).append(said)
            print(f"{label}: {len(failed)} failed in {time.monotonic() - started:.0f} s"
                  + "".join(f"\n  {name}: {said}" for name, said in failed), flush=True)

    print("\nruns: " + ", ".join(f"{c} {n}" for c, n in runs.items()))
    if not failures:
        print("every test passed in every run")
        return 0
    print("failed (test, condition: how often, and what it said first):")
    for (name, condition), said in sorted(failures.items()):
        print(f"  {name}, {condition}: {len(said)} of {runs[condition]}: {said[0]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
