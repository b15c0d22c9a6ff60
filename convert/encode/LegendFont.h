#pragma once
// The letters that the legend's image is written in (LegendFont.cpp, drawn by
// scripts/make-legend-font.py): printable ASCII, each a column of kLegendFontHeight rows of its
// own width, a byte of coverage a pixel, row by row.

namespace convert {

inline constexpr unsigned kLegendFontHeight = 14;

struct LegendGlyph {
    unsigned offset;  // of its first pixel in LegendCoverage()
    unsigned width;   // its advance, in pixels
};

// A character's glyph; a question mark for one outside printable ASCII.
const LegendGlyph* LegendGlyphOf(char c);
const unsigned char* LegendCoverage();

}  // namespace convert
