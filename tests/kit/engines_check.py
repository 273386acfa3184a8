#!/usr/bin/env python3
"""examples/scroll, examples/sprites and examples/picture on every machine that boots a ROM,
through key scripts: both screens, every pixel, against pictures the engines' model
(engines_model.py) composes from each program's own tiles, maps, palettes and sprites (described
here as scroll's and sprites' sources make them, and read from picture's PNGs, never through the
converter), and from the state its loop reaches on the script's keys. The edges are among the
cases: the map's wrap both ways, sprites over each edge of the screen, a sprite behind a
background, one sprite over another, flips, colour 0 as transparent and the backdrop.

Both programs set their scroll or their sprites before the frame's wait from the keys of the scan
before it, and the picture shows it a frame later: the last picture shows what the scans of frames
0 to FRAMES - 3 made.

    engines_check.py VIEWER SCROLL_ROM SPRITES_ROM PICTURE_ROM PICTURE_SOURCE_DIR
"""
import os
import sys
import tempfile

from engines_model import Background, Sprite, W, H, compose, rgb15
from png_read import read_png
from scripts import compare, held, pressed, run

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "facts"))
from console_facts import WHITE  # noqa: E402
from machines import machines  # noqa: E402


def scans(script, frames):
    """The frames whose scans the last picture shows."""
    return range(frames - 2)


def travelled(script, frames, plus, minus):
    return sum((plus in held(script, f)[0]) - (minus in held(script, f)[0]) for f in scans(script, frames))


# examples/scroll: eight tiles, a 64 by 32 map, four palettes.
def scroll_tile(t):
    low = (8 - (t + 1)) // 2

    def pixel(x, y):
        if x in (0, 7) and y in (0, 7):
            return 0
        if x in (0, 7) or y in (0, 7):
            return 1
        return 2 + t % 3 if low <= x < low + t + 1 and low <= y < low + t + 1 else 5
    return [pixel(x, y) for y in range(8) for x in range(8)]


SCROLL_TILES = [scroll_tile(t) for t in range(8)]
SCROLL_PALETTES = [[0, WHITE, rgb15(31 - 6 * p, 0, 0), rgb15(0, 31 - 6 * p, 0), rgb15(0, 0, 31 - 6 * p),
                    rgb15(12, 12, 12)] for p in range(4)]


def scroll_screens(script, frames, emulator):
    x = travelled(script, frames, "RIGHT", "LEFT")
    y = travelled(script, frames, "DOWN", "UP")
    bg = Background(0, 0, 512, 256, (x, y), lambda mx, my: (
        SCROLL_TILES[(mx + 2 * my) % 8], mx % 3 == 0, my % 5 == 0, SCROLL_PALETTES[(mx // 8 + my // 8) % 4]))
    # Swapped: the main engine on the lower screen; the sub engine, left off, shows white.
    return [WHITE] * (W * H), compose(rgb15(4, 0, 8), [bg], [])


SCROLL_CASES = (
    ("RIGHT@5-44", 60),
    # Across the map's right and bottom edges, where it wraps.
    ("RIGHT@5-304,DOWN@5-104", 320),
    # Left of its left edge and above its top.
    ("LEFT@5-14,UP@5-9", 30),
    ("DOWN@5-20,RIGHT@10-12,LEFT@30-40", 50),
)

# examples/sprites: (x, y, width, height, priority, palette), sprite 0 first.
SPRITES = ((96, 80, 32, 32, 0, 0), (28, 40, 16, 16, 2, 1), (-24, 100, 64, 32, 0, 2), (200, -8, 32, 16, 0, 3),
           (252, 170, 8, 32, 0, 0), (150, 40, 16, 16, 0, 1), (154, 44, 32, 32, 0, 2))
SPRITE_PALETTES = [[0, rgb15(31 - 5 * p, 0, 0), rgb15(0, 31 - 5 * p, 0), rgb15(0, 0, 31 - 5 * p),
                    rgb15(31 - 5 * p, 31 - 5 * p, 0)] for p in range(4)]
BAR, CLEAR = [1] * 64, [0] * 64
BARS_PALETTE = [0, rgb15(20, 20, 20)]


def sprite_pixels(w, h):
    return [0 if x + y < 6 else 1 + (x >= w // 2) + 2 * (y >= h // 2) for y in range(h) for x in range(w)]


def sprites_screens(script, frames, emulator):
    dx = travelled(script, frames, "RIGHT", "LEFT")
    dy = travelled(script, frames, "DOWN", "UP")
    hflip = sum("A" in pressed(script, f) for f in scans(script, frames)) % 2 == 1
    vflip = sum("B" in pressed(script, f) for f in scans(script, frames)) % 2 == 1
    bars = Background(1, 0, 256, 256, (0, 0), lambda mx, my: (BAR if mx % 4 == 0 else CLEAR, False, False,
                                                              BARS_PALETTE))
    screens = []
    for sign, backdrop in ((1, rgb15(0, 0, 10)), (-1, rgb15(10, 0, 10))):
        placed = []
        for n, (x, y, w, h, priority, palette) in enumerate(SPRITES):
            flips = (hflip, vflip) if n == 0 else (False, False)
            if n == 0:
                x, y = x + sign * dx, y + sign * dy
            placed.append(Sprite(n, priority, x, y, w, h, sprite_pixels(w, h), *flips, SPRITE_PALETTES[palette]))
        screens.append(compose(backdrop, [bars], placed))
    # The main engine on the upper screen, the sub engine on the lower.
    return screens


SPRITES_CASES = (
    ("RIGHT@5-24,A@30", 40),
    ("LEFT@5-134,UP@5-94,B@20,A@21", 150),
    ("A@5,A@8,B@11,DOWN@12-40,RIGHT@12-20", 50),
)


# examples/picture: land.png as background 0, clouds.png as background 1 in front of it at half
# its scroll, walker.png's two 16x16 frames as sprite 0, and the fade on B.
def narrowed(v):
    """An 8-bit channel as the console's 5 bits, rounded (the converter's and the packer's)."""
    return (v * 31 + 127) // 255


def indexed(rows, palette, x0, y0, w, h):
    """The colour indices of a w by h area of the picture, palette growing with new colours."""
    out = []
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            r, g, b, a = rows[y][x]
            if a < 128:
                out.append(0)
                continue
            colour = rgb15(*(narrowed(v) for v in (r, g, b)))
            if colour not in palette:
                palette.append(colour)
            out.append(palette.index(colour))
    return out


def picture_screens_from(source):
    land, clouds, walker = (read_png(os.path.join(source, f"{name}.png")) for name in ("land", "clouds", "walker"))
    land_palette, clouds_palette, walker_palette = [0], [0], [0]
    cells = {(mx, my): indexed(land, land_palette, 8 * mx, 8 * my, 8, 8) for my in range(32) for mx in range(64)}
    cloud_cells = {(mx, my): indexed(clouds, clouds_palette, 8 * mx, 8 * my, 8, 8)
                   for my in range(32) for mx in range(32)}
    frames = [indexed(walker, walker_palette, 16 * f, 0, 16, 16) for f in range(2)]

    def screens(script, frames_run, emulator):
        x = travelled(script, frames_run, "RIGHT", "LEFT")
        y = travelled(script, frames_run, "DOWN", "UP")
        left, frame, fade = False, 0, 0
        for f in scans(script, frames_run):
            keys = held(script, f)[0]
            if keys & {"LEFT", "RIGHT"}:
                left = "LEFT" in keys
            frame ^= "A" in pressed(script, f)
            fade = min(fade + 1, 16) if "B" in keys else max(fade - 1, 0)
        bg = Background(1, 0, 512, 256, (x, y), lambda mx, my: (cells[mx, my], False, False, land_palette))
        sky = Background(0, 1, 256, 256, (x >> 1, y >> 1),
                         lambda mx, my: (cloud_cells[mx, my], False, False, clouds_palette))
        sprite = Sprite(0, 0, 120, 88, 16, 16, frames[frame], left, False, walker_palette)
        return [WHITE] * (W * H), darkened(compose(rgb15(6, 10, 20), [bg, sky], [sprite]), fade, emulator)
    return screens


def darkened(pixels, fade, emulator):
    """The master brightness towards black by fade sixteenths: each channel less fade/16 of it.
    The console darkens 6-bit channels (twice the 5-bit level), and melonDS shows that result,
    of which its frame keeps the top 5 bits; DeSmuME darkens the 5-bit channel itself."""
    def channel(c):
        if emulator == "melonds":
            return (2 * c - (2 * c * fade >> 4)) >> 1
        return c - (c * fade >> 4)
    return [channel(p & 31) | channel(p >> 5 & 31) << 5 | channel(p >> 10 & 31) << 10 for p in pixels]


PICTURE_CASES = (
    ("RIGHT@5-24,A@30", 40),
    # Across the map's edges both ways, facing left, the first frame again.
    ("LEFT@5-64,UP@5-44,A@10,A@20", 80),
    ("RIGHT@5-330,DOWN@5-90,LEFT@331,A@100", 340),
    # Fading: part of the way, all the way, and part of the way back.
    ("B@5-11", 15),
    ("B@5-30,RIGHT@5-9", 40),
    ("B@5-30", 40),
)


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    viewer, scroll_rom, sprites_rom, picture_rom, picture_source = argv[1:]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        dump = os.path.join(work, "dump")
        for name, rom, cases, screens in (("scroll", scroll_rom, SCROLL_CASES, scroll_screens),
                                          ("sprites", sprites_rom, SPRITES_CASES, sprites_screens),
                                          ("picture", picture_rom, PICTURE_CASES,
                                           picture_screens_from(picture_source))):
            for machine, emulator in machines(viewer):
                for script, frames in cases:
                    what = f"examples/{name} on {machine}, {script}"
                    got = run(viewer, rom, machine, frames, script, dump)
                    problem = got if isinstance(got, str) else compare(got, screens(script, frames, emulator))
                    if problem:
                        print(f"FAIL: {what}: {problem}")
                        failed += 1
                    else:
                        print(f"{what}: every pixel as the model composes it")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
