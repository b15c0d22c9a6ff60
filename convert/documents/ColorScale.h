#pragma once
// The colours of a path coloured by a field of its fixes (--color-by): the buckets that the
// field's values fall into, each with its colour and its label, and grey for a fix without the
// value. A ramp that readers with a colour vision deficiency tell apart (viridis) for numbers,
// and for the kind of fix a colour of its own each (Okabe and Ito's).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/track/Fix.h"
#include "convert/track/FixTexts.h"

namespace convert {

struct ColorBucket {
    unsigned rgb;       // 0xRRGGBB
    std::string label;  // "12.5 to 25", "DGPS", "no value"
};

class ColorScale {
public:
    // The scale of `path` for the run's choice: its steps, or the quantiles of the path's values
    // at a fifth, two fifths and so on, those that tie left out.
    ColorScale(std::span<const Fix> path, const FixTexts& texts, const DocumentChoice& choice);

    // The bucket of the path's fix at `index`; the last, grey one when the fix has no value.
    std::size_t BucketOf(std::size_t index) const { return m_fixBuckets[index]; }
    // Every bucket, by its index; whether a piece of the path is drawn in it, for the legend.
    const std::vector<ColorBucket>& Buckets() const { return m_buckets; }
    bool Used(std::size_t bucket) const { return m_used[bucket]; }
    // The field's name with its unit: "Speed (km/h)".
    const std::string& Title() const { return m_title; }

private:
    // The value that colours a fix, in the field's unit; none when the fix has none.
    std::optional<double> ValueOf(const Fix& fix) const;
    // The buckets of numbers, at `steps` or at the path's quantiles.
    void MakeBuckets(std::span<const Fix> path, const std::vector<double>& steps);
    std::size_t BucketOfValue(const std::optional<double>& value) const;

    const FixTexts& m_texts;
    const ColorChoice m_color;
    bool m_kinds;  // the kinds of fix, a colour each
    SpeedUnit m_unit;
    std::vector<double> m_steps;  // rising: a value at or above the i-th is in bucket i + 1
    std::vector<ColorBucket> m_buckets;
    std::string m_title;
    std::vector<std::uint8_t> m_fixBuckets;
    std::vector<bool> m_used;
};

// KML's colour, "ffBBGGRR", opaque; and as people write it, "#RRGGBB".
std::string KmlColor(unsigned rgb);
std::string RgbText(unsigned rgb);

}  // namespace convert
