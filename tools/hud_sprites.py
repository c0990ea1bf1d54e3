#!/usr/bin/env python3
"""Draws the HUD's sprites (icons, the stick and oxygen warnings) as small PNG files
under content/sprites/. Standard library only; rerun after changing a shape.

    python3 tools/hud_sprites.py [CONTENT_DIR]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64


def png(path, pixels):
    """Writes rows of (r, g, b, a) bytes, top row first, as an RGBA PNG."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def draw(layers):
    """Each layer is (coverage(x, y) -> 0..1, colour); later layers go on top.
    Coordinates are in 0..1 with y up, sampled 4x4 per pixel."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4) / SIZE
                    y = 1 - (py + (sy + 0.5) / 4) / SIZE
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


def regular(cx, cy, radius, sides, turn=0.0):
    return [(cx + radius * math.cos(turn + 2 * math.pi * i / sides),
             cy + radius * math.sin(turn + 2 * math.pi * i / sides)) for i in range(sides)]


def warning(colour):
    # A bubble with a falling bar: oxygen running low.
    return [(circle(0.5, 0.5, 0.47), hex_colour("#ffffff")),
            (circle(0.5, 0.5, 0.40), hex_colour(colour)),
            (box(0.44, 0.36, 0.56, 0.76), hex_colour("#ffffff")),
            (circle(0.5, 0.25, 0.065), hex_colour("#ffffff"))]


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
}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "content")
    folder = os.path.join(content, "sprites")
    os.makedirs(folder, exist_ok=True)
    for name, layers in SPRITES.items():
        png(os.path.join(folder, name), draw(layers))
        print("wrote sprites/" + name)


if __name__ == "__main__":
    main()
