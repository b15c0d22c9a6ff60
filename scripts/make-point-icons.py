#!/usr/bin/env python3
"""Draws the Start and End icons that a KMZ carries inside: a round marker with a white rim
and a white centre, green for Start and dark for End, the application icon's colours, 32 pixels
with an alpha channel. Writes res/icons/point-start.png and res/icons/point-end.png, with the
PNG writer of make-icon.py.

Run it from anywhere; it uses nothing beyond Python's standard library."""

import math
import os
import runpy

HERE = os.path.dirname(os.path.abspath(__file__))
# make-icon.py's names: its PNG writer, colours and folder (its main() does not run).
make_icon = runpy.run_path(os.path.join(HERE, "make-icon.py"))

SIZE = 32


def coverage(distance):
    """How much of a pixel a shape's edge at `distance` (negative inside) covers."""
    return max(0.0, min(1.0, 0.5 - distance))


def marker(colour):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
            outer = coverage(d - 14.5)  # the white rim's edge
            body = coverage(d - 12.0)   # the coloured disc
            centre = coverage(d - 4.0)  # the white dot
            shade = body * (1 - centre)
            rgb = tuple(round(255 * (1 - shade) + c * shade) for c in colour)
            row.append(rgb + (round(255 * outer),))
        rows.append(row)
    return rows


def main():
    for name, colour in (("start", make_icon["START"]), ("end", make_icon["END"])):
        path = os.path.join(make_icon["RES"], "icons", "point-%s.png" % name)
        with open(path, "wb") as f:
            f.write(make_icon["png"](marker(colour)))


if __name__ == "__main__":
    main()
