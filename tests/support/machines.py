"""The viewer's machines, from its own table (vexlo-view --list-machines), for the checks that run
a ROM on each."""
import subprocess


def machines(viewer, trait="boots-rom"):
    """(name, emulator) of every machine that has trait ("boots-rom", "touch", "lid-interrupt")."""
    listed = subprocess.run([viewer, "--list-machines"], capture_output=True, text=True, check=True,
                            timeout=60).stdout
    rows = [line.split() for line in listed.splitlines()]
    found = [(row[0], row[1]) for row in rows if trait in row[2:]]
    if not found:
        raise SystemExit(f"{viewer} --list-machines names no machine that is {trait}")
    return found
