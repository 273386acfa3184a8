"""Key scripts and runs of the viewer, for the kit's checks: what a script holds in a frame, both
screens after a run, and how they differ from the pictures they should be."""
import os
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "..", "tools", "facts"), os.path.join(here, "..", "support")]
from console_facts import SCREEN_PIXELS as PIXELS, SCREEN_WIDTH as W  # noqa: E402


def held(script, frame):
    """The keys and the touch the script holds in frame."""
    keys, touch = set(), None
    for item in script.split(","):
        names, frames = item.split("@")
        first, _, last = frames.partition("-")
        if int(first) <= frame <= int(last or first):
            for name in names.split("+"):
                if name.startswith("TOUCH="):
                    touch = tuple(int(v) for v in name[6:].split(":"))
                else:
                    keys.add(name)
    return keys, touch


def pressed(script, frame):
    """The keys the script presses in frame: held in it and not in the frame before."""
    return held(script, frame)[0] - held(script, frame - 1)[0]


def run(viewer, rom, machine, frames, script, dump):
    """Both screens (upper, lower) after frames frames of the script, or the viewer's complaint."""
    command = [viewer, rom, "--machine", machine, "--headless", "--frames", str(frames), "--dump", dump]
    if script:
        command += ["--keys", script]
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        return f"the viewer exited {done.returncode}: {done.stderr.strip()}"
    with open(dump, "rb") as f:
        data = struct.unpack(f"<{2 * PIXELS}H", f.read())
    return list(data[:PIXELS]), list(data[PIXELS:])


def compare(got, want):
    """None where both screens (upper, lower) are as they should be; else how many pixels of the
    first screen that is not differ, and the first of them."""
    for name, g, w in zip(("upper", "lower"), got, want):
        wrong = [i for i in range(PIXELS) if g[i] != w[i]]
        if wrong:
            i = wrong[0]
            return (f"{len(wrong)} pixels of the {name} screen wrong; the first, ({i % W}, {i // W}), is "
                    f"{g[i]:#06x} where {w[i]:#06x} belongs")
    return None
