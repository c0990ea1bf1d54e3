#!/usr/bin/env python3
"""Draws the HUD's sprites (icons, the stick and oxygen warnings) as small PNG files
under content/sprites/. Standard library only; rerun after changing a shape.

    python3 tools/hud_sprites.py [CONTENT_DIR]
"""
import math
import os
import sys

import png_file

SIZE = 64


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def draw(layers, size=SIZE):
    """Each layer is (coverage(x, y) -> 0..1, colour); later layers go on top.
    Coordinates are in 0..1 with y up, sampled 4x4 per pixel."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4) / size
                    y = 1 - (py + (sy + 0.5) / 4) / size
                    cr = cg = cb = ca = 0.0
                    for inside, colour in layers:
                        if inside(x, y):
                            cr, cg, cb = colour
                            ca = 1.0
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / 16)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def capsule(ax, ay, bx, by, radius):
    """The points within `radius` of the segment from (ax, ay) to (bx, by)."""
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= radius ** 2
    return inside


def regular(cx, cy, radius, sides, turn=0.0):
    return [(cx + radius * math.cos(turn + 2 * math.pi * i / sides),
             cy + radius * math.sin(turn + 2 * math.pi * i / sides)) for i in range(sides)]


def warning(colour):
    # A bubble with a falling bar: oxygen running low.
    return [(circle(0.5, 0.5, 0.47), hex_colour("#ffffff")),
            (circle(0.5, 0.5, 0.40), hex_colour(colour)),
            (box(0.44, 0.36, 0.56, 0.76), hex_colour("#ffffff")),
            (circle(0.5, 0.25, 0.065), hex_colour("#ffffff"))]


def hand():
    # A pointing hand, index finger up, white with a dark edge: the first
    # play's "hold and drag" hint. Its fingertip is at (0.42, 0.95), where
    # the hint's image has its pivot.
    parts = [capsule(0.42, 0.58, 0.42, 0.86, 0.075),  # index finger
             capsule(0.56, 0.50, 0.56, 0.62, 0.07),  # folded fingers
             capsule(0.68, 0.47, 0.68, 0.57, 0.065),
             capsule(0.78, 0.42, 0.78, 0.50, 0.06),
             capsule(0.30, 0.40, 0.20, 0.56, 0.065),  # thumb
             capsule(0.52, 0.18, 0.58, 0.40, 0.24),  # palm
             box(0.36, 0.02, 0.76, 0.22)]  # wrist
    edge = 0.035

    def grown(x, y):
        return any(part(x + dx, y + dy) for part in parts
                   for dx, dy in ((edge, 0), (-edge, 0), (0, edge), (0, -edge)))

    def filled(x, y):
        return any(part(x, y) for part in parts)

    return [(grown, hex_colour("#1b2733")), (filled, hex_colour("#ffffff")),
            (box(0.36, 0.02, 0.76, 0.07), hex_colour("#36b6f0"))]


# Sprites drawn larger than SIZE pixels a side.
SIZES = {"hint_hand.png": 128}

SPRITES = {
    "hud_wood.png": [(box(0.08, 0.3, 0.92, 0.7), hex_colour("#8a5a2b")),
                     (circle(0.8, 0.5, 0.2), hex_colour("#d9a865")),
                     (ring(0.8, 0.5, 0.12, 0.07), hex_colour("#8a5a2b"))],
    "hud_rock.png": [(polygon(regular(0.5, 0.45, 0.42, 7, 0.3)), hex_colour("#8d939c")),
                     (polygon([(0.3, 0.55), (0.5, 0.75), (0.62, 0.6)]),
                      hex_colour("#b5bbc4"))],
    "hud_coin.png": [(circle(0.5, 0.5, 0.45), hex_colour("#f2c230")),
                     (ring(0.5, 0.5, 0.34, 0.27), hex_colour("#c8961a"))],
    "hud_oxygen.png": [(circle(0.5, 0.5, 0.44), hex_colour("#36b6f0")),
                       (circle(0.36, 0.64, 0.11), hex_colour("#d8f2ff"))],
    "hud_interact.png": [(circle(0.5, 0.5, 0.48), hex_colour("#ffffff")),
                         (circle(0.5, 0.5, 0.42), hex_colour("#f2b51e"))],
    # The on-screen stick: white, tinted and faded by its images' colours.
    "stick_base.png": [(circle(0.5, 0.5, 0.48), hex_colour("#ffffff")),
                       (circle(0.5, 0.5, 0.41), hex_colour("#c9d2dc"))],
    "stick_knob.png": [(circle(0.5, 0.5, 0.47), hex_colour("#ffffff")),
                       (ring(0.5, 0.5, 0.36, 0.30), hex_colour("#d7dee6"))],
    "oxygen_warning_50.png": warning("#e8c21c"),
    "oxygen_warning_25.png": warning("#f08a1c"),
    "oxygen_warning_10.png": warning("#e0302a"),
    "hint_hand.png": hand(),
}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "content")
    folder = os.path.join(content, "sprites")
    os.makedirs(folder, exist_ok=True)
    for name, layers in SPRITES.items():
        png_file.write(os.path.join(folder, name), draw(layers, SIZES.get(name, SIZE)))
        print("wrote sprites/" + name)


if __name__ == "__main__":
    main()
