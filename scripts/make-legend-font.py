#!/usr/bin/python3
"""Draws the legend's letters, printable ASCII in DejaVu Sans at 11 pixels, as 8-bit coverage
a pixel, and writes them as convert/documents/LegendFont.cpp for the legend's image
(LegendImage.cpp). Run it again only to change the letters: it needs Pillow and
fonts-dejavu-core, which building does not."""

import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SIZE = 11
OUT = os.path.join(HERE, "..", "convert", "documents", "LegendFont.cpp")


def main():
    font = ImageFont.truetype(FONT, SIZE)
    ascent, descent = font.getmetrics()
    height = ascent + descent
    glyphs = []
    coverage = []
    for code in range(32, 127):
        ch = chr(code)
        width = max(1, round(font.getlength(ch)))
        image = Image.new("L", (width, height), 0)
        ImageDraw.Draw(image).text((0, 0), ch, font=font, fill=255)
        glyphs.append((len(coverage), width))
        coverage.extend(image.getdata())
    lines = [
        "// clang-format off",
        "// Written by scripts/make-legend-font.py from DejaVu Sans (Bitstream Vera licence); do",
        "// not edit.",
        "",
        '#include "convert/documents/LegendFont.h"',
        "",
        "namespace convert {",
        "",
        "namespace {",
        "",
        "const unsigned char kCoverage[] = {",
    ]
    for i in range(0, len(coverage), 24):
        lines.append("    " + ",".join(str(v) for v in coverage[i:i + 24]) + ",")
    lines += ["};", "", "const LegendGlyph kGlyphs[] = {"]
    for offset, width in glyphs:
        lines.append("    {%d, %d}," % (offset, width))
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "const LegendGlyph* LegendGlyphOf(char c) {",
        "    return c >= 32 && c < 127 ? &kGlyphs[c - 32] : &kGlyphs['?' - 32];",
        "}",
        "",
        "const unsigned char* LegendCoverage() {",
        "    return kCoverage;",
        "}",
        "",
        "}  // namespace convert",
        "",
    ]
    with open(OUT, "w") as out:
        out.write("\n".join(lines))
    print("height", height)


main()
