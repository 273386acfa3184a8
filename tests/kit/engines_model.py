"""The 2D engines as the tests see them: one screen composed from text backgrounds and sprites
over a backdrop, as the console's documentation says it composes them, computed from a program's
own description of its tiles, maps, palettes and sprites (never from an emulator's output).

A background is a Background: its priority, its layer number, its map's size in pixels, its
scroll, and entry(mx, my) -> (tile pixels, hflip, vflip, palette of 16 colours): the pixels are
colour indices, 0 transparent, row by row. A sprite is a Sprite: its number, priority, x and y as
OAM takes them (x wraps at 512, y at 256), width, height, pixels (indices, row by row, 0
transparent), flips and palette.

A pixel shows the front-most thing opaque there: the sprite of the lowest priority number (then
the lowest sprite number), in front of any background of its priority or a higher number; between
backgrounds, the lower priority number, then the lower layer; the backdrop where nothing is.
"""
import os
import sys
from dataclasses import dataclass
from typing import Callable, List, Sequence, Tuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "facts"))
from console_facts import SCREEN_HEIGHT as H, SCREEN_WIDTH as W  # noqa: E402


@dataclass
class Background:
    priority: int
    layer: int
    width: int
    height: int
    scroll: Tuple[int, int]
    entry: Callable[[int, int], Tuple[Sequence[int], bool, bool, Sequence[int]]]


@dataclass
class Sprite:
    number: int
    priority: int
    x: int
    y: int
    width: int
    height: int
    pixels: Sequence[int]
    hflip: bool
    vflip: bool
    palette: Sequence[int]


def background_pixel(bg, sx, sy):
    """The background's colour at screen pixel (sx, sy), or None where it is transparent."""
    px, py = (sx + bg.scroll[0]) % bg.width, (sy + bg.scroll[1]) % bg.height
    tile, hflip, vflip, palette = bg.entry(px // 8, py // 8)
    u, v = px % 8, py % 8
    index = tile[(7 - v if vflip else v) * 8 + (7 - u if hflip else u)]
    return palette[index] if index else None


def sprite_pixel(s, sx, sy):
    """The sprite's colour at screen pixel (sx, sy), or None where it is transparent or absent."""
    u, v = (sx - (s.x & 511)) & 511, (sy - (s.y & 255)) & 255
    if u >= s.width or v >= s.height:
        return None
    if s.hflip:
        u = s.width - 1 - u
    if s.vflip:
        v = s.height - 1 - v
    index = s.pixels[v * s.width + u]
    return s.palette[index] if index else None


def compose(backdrop, backgrounds: List[Background], sprites: List[Sprite]):
    """The screen's 15-bit pixels, row by row."""
    order = sorted(backgrounds, key=lambda b: (b.priority, b.layer))
    sprites = sorted(sprites, key=lambda s: (s.priority, s.number))
    out = [backdrop] * (W * H)
    for sy in range(H):
        for sx in range(W):
            front = None
            for s in sprites:
                colour = sprite_pixel(s, sx, sy)
                if colour is not None:
                    front = (s.priority, colour)
                    break
            for bg in order:
                if front is not None and front[0] <= bg.priority:
                    break
                colour = background_pixel(bg, sx, sy)
                if colour is not None:
                    front = (bg.priority, colour)
                    break
            if front is not None:
                out[sy * W + sx] = front[1]
    return out


def rgb15(r, g, b):
    return r | g << 5 | b << 10
