#!/usr/bin/env python3
"""Draws the application icon IDR_MAINFRAME: a red track between a green start point and a
dark end point on a pale map tile. Writes res/ostrel.ico with nine images (48, 32 and 16 pixels,
each at 4, 8 and 24 bits per pixel) and res/icons/ostrel-{16,32,48}.png for the Linux desktop.

Run it from anywhere; it uses nothing beyond Python's standard library."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "res")

# The 16 colours of the classic VGA palette, for the 4-bit images.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# 8-bit images: the VGA colours, then a 6x6x6 colour cube, then greys.
PALETTE_256 = VGA + [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
PALETTE_256 += [(8 + 10 * i, 8 + 10 * i, 8 + 10 * i) for i in range(256 - len(PALETTE_256))]

TILE = (222, 236, 214)
GRID = (190, 212, 182)
BORDER = (96, 120, 90)
TRACK = (214, 32, 32)
START = (24, 160, 48)
END = (32, 32, 40)
WHITE = (255, 255, 255)


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw(size):
    """RGBA rows, top row first."""
    s = size / 48.0
    track = [(9, 38), (17, 27), (25, 31), (31, 19), (39, 11)]
    track = [(x * s, y * s) for x, y in track]
    line_half_width = max(0.9, 2.2 * s)
    dot_radius = max(1.6, 5.0 * s)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            edge = min(px, py, size - px, size - py)
            if edge < max(1.0, 1.5 * s):
                colour = BORDER
            elif size >= 32 and (int(px / (12 * s)) != int((px - 1) / (12 * s)) or
                                 int(py / (12 * s)) != int((py - 1) / (12 * s))):
                colour = GRID
            else:
                colour = TILE
            near = min(distance_to_segment(px, py, *track[i], *track[i + 1])
                       for i in range(len(track) - 1))
            if near <= line_half_width:
                colour = TRACK
            for (cx, cy), fill in ((track[0], START), (track[-1], END)):
                d = math.hypot(px - cx, py - cy)
                if d <= dot_radius:
                    colour = fill
                    if size >= 32 and d <= dot_radius * 0.35:
                        colour = WHITE
            row.append(colour + (255,))
        rows.append(row)
    return rows


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def dib(rows, bits):
    """A BITMAPINFOHEADER image with its XOR bitmap and AND mask, as an icon stores it."""
    size = len(rows)
    palette = {4: VGA, 8: PALETTE_256}.get(bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0,
                         len(palette) if palette else 0, 0)
    out = bytearray(header)
    if palette:
        for r, g, b in palette:
            out += bytes((b, g, r, 0))
    stride = ((size * bits + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray()
        if bits == 24:
            for r, g, b, _ in row:
                line += bytes((b, g, r))
        elif bits == 8:
            line += bytes(nearest(palette, p) for p in row)
        else:
            indices = [nearest(palette, p) for p in row]
            for i in range(0, size, 2):
                line.append(indices[i] << 4 | (indices[i + 1] if i + 1 < size else 0))
        out += line + bytes(stride - len(line))
    mask_stride = ((size + 31) // 32) * 4
    out += bytes(mask_stride * size)  # every pixel opaque
    return bytes(out)


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    images = []
    os.makedirs(os.path.join(RES, "icons"), exist_ok=True)
    for size in (48, 32, 16):
        rows = draw(size)
        with open(os.path.join(RES, "icons", "ostrel-%d.png" % size), "wb") as f:
            f.write(png(rows))
        for bits in (4, 8, 24):
            images.append((size, bits, dib(rows, bits)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, bits, image in images:
        colours = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(image),
                                 offset + len(data))
        data += image
    with open(os.path.join(RES, "ostrel.ico"), "wb") as f:
        f.write(directory + data)


if __name__ == "__main__":
    main()
