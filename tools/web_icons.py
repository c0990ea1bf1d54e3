#!/usr/bin/env python3
"""Draws the browser build's home-screen icons and favicon as PNG files under
web/icons/: an island with a tree on deep water. Standard library only; rerun
after changing the drawing.

    python3 tools/web_icons.py [OUT_DIR]

The icons are maskable: the water runs to every edge, and the island stays
inside the middle 80 %, the part every launcher's mask keeps.
"""
import math
import os
import sys

import png_file

WATER = (0x0B, 0x2A, 0x3F)
WAVE = (0x17, 0x4E, 0x6E)
SAND = (0xE9, 0xCF, 0x8C)
GRASS = (0x5C, 0xB8, 0x4A)
TRUNK = (0x7A, 0x4B, 0x2A)
LEAVES = (0x2F, 0x8F, 0x3C)
# Size in pixels of each file.
ICONS = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180, "favicon.png": 32}


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d = (side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y))
        return all(v >= 0 for v in d) or all(v <= 0 for v in d)

    return inside


# Later shapes go on top; coordinates are 0..1 with y down.
SHAPES = [
    (lambda x, y: abs(math.sin(x * 18) * 0.012 + 0.80 - y) < 0.012, WAVE),
    (lambda x, y: abs(math.sin(x * 18 + 2) * 0.012 + 0.86 - y) < 0.012, WAVE),
    (ellipse(0.5, 0.68, 0.34, 0.11), SAND),
    (ellipse(0.5, 0.655, 0.28, 0.08), GRASS),
    (lambda x, y: 0.47 <= x <= 0.53 and 0.42 <= y <= 0.66, TRUNK),
    (triangle(0.5, 0.14, 0.30, 0.40, 0.70, 0.40), LEAVES),
    (triangle(0.5, 0.24, 0.27, 0.52, 0.73, 0.52), LEAVES),
]


def colour_at(x, y):
    colour = WATER
    for inside, c in SHAPES:
        if inside(x, y):
            colour = c
    return colour


def draw(size):
    """Each pixel averages 2x2 samples, for smooth edges."""
    offsets = (0.25, 0.75)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            samples = [colour_at((px + ox) / size, (py + oy) / size) for ox in offsets for oy in offsets]
            row.append(tuple(round(sum(s[i] for s in samples) / len(samples)) for i in range(3)))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "web", "icons")
    os.makedirs(out, exist_ok=True)
    for name, size in ICONS.items():
        png_file.write(os.path.join(out, name), draw(size))
        print(f"web icons: {name} ({size} px)")


if __name__ == "__main__":
    main()
