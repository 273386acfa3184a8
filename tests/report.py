"""What a run of the suite left in CTest's JUnit file (tests.xml in the build folder), in words:
each skipped test with the reason it gave, or with --failures each failed test with the first
line that says what went wrong, one a line, as 'NAME<TAB>WHAT'.

    python3 tests/report.py BUILD_DIR/tests.xml [--failures]
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# What a test prints to say why it skipped or what failed: a script's own "SKIPPED: ..." or
# "FAIL: ...", GoogleTest's "FILE:LINE: Skipped" or "FILE:LINE: Failure" with the reason on the
# lines after it, a Python unittest's "AssertionError: ...", or a sanitizer's "ERROR: ...".
SAID = [re.compile(r"^(?:SKIPPED|SKIP|FAIL|ERROR): *(.+)$"), re.compile(r"^\S+Error: (.+)$"),
        re.compile(r"^==\d+==ERROR: (.+)$"), re.compile(r"^.*FAIL(?:ED)?:? (.+)$")]
FOLLOWED = re.compile(r"^\S+:\d+: (?:Skipped|Failure)$")


def what_it_said(output):
    lines = [line.strip() for line in output.splitlines()]
    for i, line in enumerate(lines):
        if FOLLOWED.match(line):
            # GoogleTest's reason runs up to its next "[ ... ]" line.
            rest = []
            for l in lines[i + 1:i + 6]:
                if not l or l.startswith("["):
                    break
                rest.append(l)
            return " ".join(rest)[:300] or line
    for pattern in SAID:
        for line in lines:
            m = pattern.match(line)
            if m:
                return m.group(1)[:300]
    tail = [line for line in lines if line]
    return tail[-1][:300] if tail else "(it printed nothing)"


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["--failures"]):
        sys.exit("usage: report.py TESTS_XML [--failures]")
    try:
        suite = ElementTree.parse(sys.argv[1]).getroot()
    except (OSError, ElementTree.ParseError) as e:
        sys.exit(f"report.py: cannot read {sys.argv[1]}: {e}")
    failures = sys.argv[2:] == ["--failures"]
    found = []
    for case in suite.iter("testcase"):
        out = case.findtext("system-out") or ""
        if failures and case.find("failure") is not None:
            found.append((case.get("name"), what_it_said(out)))
        elif not failures and case.find("skipped") is not None:
            found.append((case.get("name"), what_it_said(out)))
    if failures:
        for name, said in found:
            print(f"{name}\t{said}")
    elif found:
        print(f"Skipped, and why ({len(found)}):")
        for name, said in found:
            print(f"  {name}: {said}")


if __name__ == "__main__":
    main()
