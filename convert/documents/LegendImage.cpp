/*
 * Draws a colour scale's legend into an RGBA pixel buffer and encodes it as a PNG. LegendPng keeps
 * the used buckets, measures the title and labels to size the canvas, then paints the panel, the
 * title and a row for each bucket. All drawing goes through Canvas::Blend, so later calls cover
 * earlier ones and the panel must be filled first.
 */
#include "convert/documents/LegendImage.h"

#include <algorithm>
#include <vector>

#include "convert/encode/LegendFont.h"
#include "convert/encode/PngImage.h"

namespace convert {

namespace {

constexpr unsigned kMargin = 6;
constexpr unsigned kSwatch = 18;  // its width; its height is a line's, less two
constexpr unsigned kLine = kLegendFontHeight + 4;

// Pixels are four bytes, red, green, blue and alpha, row by row from the top. They start as zeros,
// fully transparent.
class Canvas {
public:
    Canvas(unsigned width, unsigned height)
        : m_width(width), m_height(height), m_rgba(std::size_t{width} * height * 4) {}

    // Covers a pixel by `alpha` (0 to 255) of `rgb`.
    void Blend(unsigned x, unsigned y, unsigned rgb, unsigned alpha) {
        // Drawing past the right or bottom edge is clipped here, so Fill and Write need no bounds
        // checks.
        if (x >= m_width || y >= m_height) {
            return;
        }
        unsigned char* pixel = &m_rgba[(std::size_t{y} * m_width + x) * 4];
        const unsigned below = pixel[3];
        // Black at alpha 128 over the white panel at 230 gives 128 + 230 * 127 / 255 = 242, and
        // each channel becomes 29210 / 242 = 120.
        const unsigned out = alpha + below * (255 - alpha) / 255;
        for (int i = 0; i < 3; ++i) {
            const unsigned colour = rgb >> (16 - 8 * i) & 0xff;
            // Colours are stored unmultiplied, hence the division by the resulting alpha; a fully
            // transparent result has nothing to divide by.
            pixel[i] = static_cast<unsigned char>(
                out == 0 ? 0 : (colour * alpha + pixel[i] * below * (255 - alpha) / 255) / out);
        }
        pixel[3] = static_cast<unsigned char>(out);
    }
    void Fill(unsigned x, unsigned y, unsigned w, unsigned h, unsigned rgb, unsigned alpha) {
        for (unsigned j = y; j < y + h; ++j) {
            for (unsigned i = x; i < x + w; ++i) {
                Blend(i, j, rgb, alpha);
            }
        }
    }
    void Write(unsigned x, unsigned y, const std::string& text, unsigned rgb) {
        for (const char c : text) {
            const LegendGlyph* glyph = LegendGlyphOf(c);
            // A glyph's coverage is rows of its own width, one byte a pixel, used directly as
            // alpha.
            const unsigned char* coverage = LegendCoverage() + glyph->offset;
            for (unsigned row = 0; row < kLegendFontHeight; ++row) {
                for (unsigned column = 0; column < glyph->width; ++column) {
                    Blend(x + column, y + row, rgb, coverage[row * glyph->width + column]);
                }
            }
            x += glyph->width;
        }
    }
    std::string Png() const { return PngImage(m_width, m_height, m_rgba); }

private:
    unsigned m_width;
    unsigned m_height;
    std::vector<unsigned char> m_rgba;
};

// Adds up the same glyph widths by which Canvas::Write advances, so the measured width is the
// drawn one.
unsigned WidthOf(const std::string& text) {
    unsigned width = 0;
    for (const char c : text) {
        width += LegendGlyphOf(c)->width;
    }
    return width;
}

}  // namespace

std::string LegendPng(const ColorScale& scale) {
    std::vector<ColorBucket> buckets;
    for (std::size_t i = 0; i < scale.Buckets().size(); ++i) {
        if (scale.Used(i)) {
            buckets.push_back(scale.Buckets()[i]);
        }
    }
    unsigned textWidth = WidthOf(scale.Title());
    for (const ColorBucket& bucket : buckets) {
        textWidth = std::max(textWidth, kSwatch + 6 + WidthOf(bucket.label));
    }
    const unsigned width = textWidth + 2 * kMargin;
    // The extra line is the title's.
    const auto height = static_cast<unsigned>(2 * kMargin + kLine * (buckets.size() + 1));
    Canvas canvas(width, height);
    canvas.Fill(0, 0, width, height, 0xffffff, 230);
    canvas.Write(kMargin, kMargin, scale.Title(), 0x000000);
    unsigned y = kMargin + kLine;
    for (const ColorBucket& bucket : buckets) {
        // One pixel is left free above and below, so neighbouring swatches stand two apart.
        canvas.Fill(kMargin, y + 1, kSwatch, kLine - 2, bucket.rgb, 255);
        canvas.Write(kMargin + kSwatch + 6, y, bucket.label, 0x000000);
        y += kLine;
    }
    return canvas.Png();
}

}  // namespace convert
