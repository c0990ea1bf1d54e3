"""Writes small PNG files for the drawing scripts beside it (tools/hud_sprites.py,
tools/web_icons.py). Standard library only: 8-bit RGB or RGBA, no filtering,
one compressed data chunk, which is all a few hundred pixels a side need.

    import png_file
    png_file.write(path, rows)   # rows of (r, g, b) or (r, g, b, a) tuples, top row first
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# The colour types of the PNG header, by channels per pixel.
COLOUR_TYPES = {3: 2, 4: 6}


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def encode(rows):
    """The PNG bytes of `rows`: equal-length rows of pixels, each pixel 3 (RGB)
    or 4 (RGBA) values in 0..255."""
    if not rows or not rows[0]:
        raise ValueError("a PNG needs at least one pixel")
    width, height = len(rows[0]), len(rows)
    channels = len(rows[0][0])
    if channels not in COLOUR_TYPES:
        raise ValueError(f"pixels have {channels} values; 3 (RGB) or 4 (RGBA) expected")
    for row in rows:
        if len(row) != width or any(len(px) != channels for px in row):
            raise ValueError("every row needs the same width and every pixel the same channels")
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, COLOUR_TYPES[channels], 0, 0, 0)
    return (SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9)) +
            _chunk(b"IEND", b""))


def write(path, rows):
    """Writes `rows` (see encode) to `path` as a PNG file."""
    data = encode(rows)
    with open(path, "wb") as f:
        f.write(data)
