#!/usr/bin/env python3
"""Draws the application's bell icon and writes desktop-icons/.

Usage: tools/make-icons.py [output-dir]   (default: desktop-icons next to tools/)

Only the standard library: the bell is drawn from a few shapes with 4x4
supersampling for soft edges, and written as 8-bit RGBA PNG files plus an ICO
that carries PNG images.
"""
import os
import struct
import sys
import zlib

SAMPLES = 4  # per axis


def inside_bell(x, y):
    """Which part of the bell covers (x, y) in the unit square: None, 'body' or 'clapper'."""
    # Knob on top.
    if (x - 0.5) ** 2 + (y - 0.15) ** 2 <= 0.055 ** 2:
        return "body"
    # Dome: a circle that the flaring skirt continues.
    if (x - 0.5) ** 2 + (y - 0.34) ** 2 <= 0.17 ** 2:
        return "body"
    # Skirt: widens from the dome down to the rim.
    if 0.34 <= y <= 0.74:
        t = (y - 0.34) / 0.40
        half = 0.17 + 0.17 * t ** 1.8
        if abs(x - 0.5) <= half:
            return "body"
    # Rim: a rounded bar.
    if 0.72 <= y <= 0.80:
        dx = max(abs(x - 0.5) - 0.34, 0.0)
        dy = max(abs(y - 0.76) - 0.0, 0.0)
        if dx * dx + dy * dy <= 0.04 ** 2:
            return "body"
    # Clapper below the rim.
    if (x - 0.5) ** 2 + (y - 0.86) ** 2 <= 0.07 ** 2:
        return "clapper"
    return None


def colour(part, x, y):
    if part == "clapper":
        return (150, 72, 10)
    # Gold with light from the upper left.
    shade = max(0.0, min(1.0, 0.35 + 0.9 * (x - 0.5) + 0.4 * (y - 0.4)))
    top, bottom = (255, 205, 70), (214, 128, 8)
    return tuple(round(a + (b - a) * shade) for a, b in zip(top, bottom))


def render(size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    part = inside_bell(x, y)
                    if part:
                        cr, cg, cb = colour(part, x, y)
                        r, g, b, covered = r + cr, g + cg, b + cb, covered + 1
            if covered:
                row += bytes((r // covered, g // covered, b // covered,
                              round(255 * covered / SAMPLES ** 2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """images: list of (size, png bytes); sizes of 256 are written as 0."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, blob in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return header + entries + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "desktop-icons")
    os.makedirs(out, exist_ok=True)
    pngs = {size: png(size, render(size)) for size in (32, 128, 256, 512)}
    files = {
        "32x32.png": pngs[32],
        "128x128.png": pngs[128],
        "128x128@2x.png": pngs[256],
        "icon.png": pngs[512],
        "icon.ico": ico([(32, pngs[32]), (128, pngs[128]), (256, pngs[256])]),
    }
    for name, blob in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(blob)


if __name__ == "__main__":
    main()
