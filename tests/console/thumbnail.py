"""A ROM's thumbnail as a desktop's file manager makes it, with Debian's gnome-nds-thumbnailer."""
import subprocess
import sys
import tempfile


def thumbnail(rom, size):
    """The thumbnail of rom at size pixels as (width, height, pixel), pixel(x, y) giving its
    8-bit (r, g, b, a); exits with a message if the thumbnailer refuses the ROM."""
    with tempfile.TemporaryDirectory() as work:
        thumb = f"{work}/thumb.png"
        run = subprocess.run(["gnome-nds-thumbnailer", "-s", str(size), rom, thumb],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"gnome-nds-thumbnailer refused {rom}: {run.stderr.strip()}")
        dims = subprocess.run(["identify", "-format", "%w %h", thumb], check=True,
                              capture_output=True, text=True).stdout.split()
        width, height = int(dims[0]), int(dims[1])
        rgba = subprocess.run(["convert", thumb, "-depth", "8", "rgba:-"], check=True,
                              capture_output=True).stdout
    return width, height, lambda x, y: tuple(rgba[4 * (y * width + x):4 * (y * width + x) + 4])
