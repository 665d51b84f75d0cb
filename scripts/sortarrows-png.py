#!/usr/bin/env python3
"""Writes the grid's sort-arrow strip (nine 16 x 16 glyphs, 8 bits per pixel
with a palette of white, silver, grey and black: the colours the loader maps
to the system colours) and the strips the grid tests load in its place.

  scripts/sortarrows-png.py   (run from the repository's root)
"""
import struct
import zlib

WHITE, SILVER, GREY, BLACK = 0, 1, 2, 3
PALETTE = [(255, 255, 255), (192, 192, 192), (128, 128, 128), (0, 0, 0)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, rows, palette=True):
    height, width = len(rows), len(rows[0])
    if palette:
        ihdr = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
        raw = b"".join(b"\0" + bytes(r) for r in rows)
        extra = chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    else:
        ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
        raw = b"".join(b"\0" + b"".join(bytes(PALETTE[p]) for p in r) for r in rows)
        extra = b""
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def triangle(up, fill, outline=None, size=4):
    g = [[WHITE] * 16 for _ in range(16)]
    for k in range(size):
        y = (5 + size - 1 - k) if up else (5 + k)
        for x in range(8 - size + k + 1 - 1, 8 + size - k - 1 + 1):
            g[y + 1][x] = fill
    if outline is not None:
        for k in range(size):
            y = (5 + size - 1 - k) if up else (5 + k)
            g[y + 1][8 - size + k] = outline
            g[y + 1][8 + size - k - 1] = outline
        base = (5 + size) if up else 5
        for x in range(8 - size, 8 + size):
            g[base][x] = outline
    return g


def square():
    g = [[WHITE] * 16 for _ in range(16)]
    for i in range(5, 11):
        g[5][i] = g[10][i] = g[i][5] = g[i][10] = GREY
    return g


def strip(width):
    glyphs = [triangle(True, BLACK), triangle(False, BLACK), triangle(True, GREY), triangle(False, GREY),
              triangle(True, SILVER, BLACK), triangle(False, SILVER, BLACK), triangle(True, BLACK, None, 3),
              triangle(False, BLACK, None, 3), square()]
    rows = []
    for y in range(16):
        row = []
        for g in glyphs:
            row += g[y]
        row += [SILVER] * (width - len(row))
        rows.append(row[:width])
    return rows


if __name__ == "__main__":
    write_png("base/lib/cmpl/vcl/resources/THEME_SORTARROWS.png", strip(144))
    write_png("tests/cmpl_dbgrid/data/arrows150.png", strip(150))
    write_png("tests/cmpl_dbgrid/data/arrows24bit.png", strip(144), palette=False)
