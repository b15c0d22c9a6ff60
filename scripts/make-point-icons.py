#!/usr/bin/env python3
"""Draws the Start and End icons that a KMZ carries inside: a round marker with a white rim
and a white centre, green for Start and dark for End, the application icon's colours, 32 pixels
with an alpha channel; and the arrow of --points, pointing north with a white rim, that a
viewer turns by each fix's course. Writes res/icons/point-start.png, point-end.png and
point-arrow.png, with the PNG writer of make-icon.py.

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


def arrow(colour):
    """An arrowhead pointing up: a triangle from the top centre to the lower corners, notched."""
    tip, left, right, notch = (16, 3), (6, 28), (26, 28), (16, 22)

    def inside(x, y):
        # Within the triangle and above the notch's two edges, by signed distances.
        def side(a, b):
            ax, ay = a
            bx, by = b
            length = math.hypot(bx - ax, by - ay)
            return ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length
        return min(side(tip, right), side(right, notch), side(notch, left), side(left, tip))

    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = inside(x + 0.5, y + 0.5)
            outer = coverage(-d - 1.5)  # the white rim's edge
            body = coverage(-d)
            rgb = tuple(round(255 * (1 - body) + c * body) for c in colour)
            row.append(rgb + (round(255 * outer),))
        rows.append(row)
    return rows


def main():
    icons = (("start", marker(make_icon["START"])), ("end", marker(make_icon["END"])),
             ("arrow", arrow(make_icon["END"])))
    for name, pixels in icons:
        path = os.path.join(make_icon["RES"], "icons", "point-%s.png" % name)
        with open(path, "wb") as f:
            f.write(make_icon["png"](pixels))


if __name__ == "__main__":
    main()
