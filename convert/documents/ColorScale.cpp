/*
 * Sorts a path's fixes into coloured, labelled buckets. The constructor makes the buckets first,
 * from the table of fix kinds or from numeric steps, adds the grey one last, and only then gives
 * each fix its bucket and marks those that a drawn piece uses. The same reading of a fix's value
 * serves the quantiles and the sorting, so both are in one unit. The two functions for colour text
 * stand apart from the scale.
 */
#include "convert/documents/ColorScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "convert/documents/DataFields.h"
#include "convert/encode/RoundedNumber.h"

namespace convert {

namespace {

constexpr unsigned kGrey = 0x9e9e9e;
constexpr std::size_t kQuantileBuckets = 5;

// Viridis at nine even stops, from its dark purple to its yellow.
constexpr unsigned kViridis[] = {0x440154, 0x472d7b, 0x3b528b, 0x2c728e, 0x21918c,
                                 0x28ae80, 0x5ec962, 0xaadc32, 0xfde725};

// The colour at `t`, from 0 to 1, between the ramp's stops.
unsigned Viridis(double t) {
    // Nine stops leave eight gaps: t = 0.25 gives 2.0, the third stop exactly. At t = 1 the lower
    // stop is already the last, so the upper one is held to it.
    const double at = std::clamp(t, 0.0, 1.0) * (std::size(kViridis) - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, std::size(kViridis) - 1);
    const double f = at - low;
    unsigned rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double a = kViridis[low] >> shift & 0xff;
        const double b = kViridis[high] >> shift & 0xff;
        // Each channel is mixed by itself, and the half rounds it to the nearest whole. The result
        // lies between the two stops' bytes, so it cannot spill into the next channel.
        rgb |= static_cast<unsigned>(a + (b - a) * f + 0.5) << shift;
    }
    return rgb;
}

// A GGA's fix qualities, 0 to 8, with Okabe and Ito's colours.
struct FixKind {
    const char* label;
    unsigned rgb;
};
// A row's place is its quality number: BucketOfValue uses the value itself as the index, so the
// order must stay.
constexpr FixKind kFixKinds[] = {
    {"invalid", 0x000000},   {"GPS", 0x0072b2},       {"DGPS", 0x56b4e9},
    {"PPS", 0x009e73},       {"RTK fixed", 0xf0e442}, {"RTK float", 0xe69f00},
    {"estimated", 0xd55e00}, {"manual", 0xcc79a7},    {"simulation", 0x7f7f00}};

std::string Text(double value) {
    char text[32];
    return std::string(text, FormatRounded(value, 6, text));
}

// `value` rounded to `digits` significant digits.
double RoundedTo(double value, int digits) {
    // Zero has no logarithm to take an exponent from.
    if (value == 0 || !std::isfinite(value)) {
        return value;
    }
    // For 31.669 and two digits the exponent is 1 and the scale 1, which gives 32.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const double scale = std::pow(10.0, digits - 1 - exponent);
    return std::round(value * scale) / scale;
}

// The quantiles rounded to the fewest significant digits, two at the least, that keep them in
// order and above the lowest value, so that the legend tells them apart in few digits ("32 to
// 53", not "31.669 to 53.152"); as they are where no rounding does.
std::vector<double> RoundedSteps(const std::vector<double>& steps, double lowest) {
    // Steps must not be empty. With a lowest value of 31.2, the steps 31.669 and 31.9 both round
    // to 32 at two digits, so three are tried and give 31.7 and 31.9. A first step no higher than
    // the lowest value would leave the first bucket empty.
    for (int digits = 2; digits <= 6; ++digits) {
        std::vector<double> rounded;
        for (const double step : steps) {
            rounded.push_back(RoundedTo(step, digits));
        }
        if (rounded.front() > lowest &&
            std::adjacent_find(rounded.begin(), rounded.end(), std::greater_equal<>()) ==
                rounded.end()) {
            return rounded;
        }
    }
    return steps;
}

}  // namespace

// KML puts blue before green and red, so the bytes are turned round: 0x0072b2 becomes "ffb27200".
std::string KmlColor(unsigned rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "ff%02x%02x%02x", rgb & 0xff, rgb >> 8 & 0xff,
                  rgb >> 16 & 0xff);
    return text;
}

std::string RgbText(unsigned rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffff);
    return text;
}

// The texts are held by reference and must outlive the scale; the choice's colour is copied. The
// test for kinds reads that copy, so the copy must be declared before it in the class.
ColorScale::ColorScale(std::span<const Fix> path, const FixTexts& texts,
                       const DocumentChoice& choice)
    : m_texts(texts),
      m_color(choice.color),
      m_kinds(m_color.by == ColorChoice::By::Value &&
              kDataFields[m_color.value].color == ColorScaleOf::Kinds),
      m_unit(choice.speedUnit),
      m_title(ColorTitle(choice.color, choice.speedUnit)) {
    if (m_kinds) {
        for (const FixKind& kind : kFixKinds) {
            m_buckets.push_back({kind.rgb, kind.label});
        }
    } else {
        MakeBuckets(path, choice.color.steps);
    }
    // The grey bucket must be last and in place before any fix is sorted, as BucketOfValue finds
    // it by the size of the list.
    m_buckets.push_back({kGrey, "no value"});
    m_used.assign(m_buckets.size(), false);
    m_fixBuckets.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::size_t bucket = BucketOfValue(ValueOf(path[i]));
        m_fixBuckets.push_back(static_cast<std::uint8_t>(bucket));
        // A segment's first fix ends no piece: its colour is drawn nowhere.
        if (i != 0 && !path[i].segmentStart) {
            m_used[bucket] = true;
        }
    }
}

// Steps that the choice gives are taken as they are; only quantiles are thinned and rounded.
void ColorScale::MakeBuckets(std::span<const Fix> path, const std::vector<double>& steps) {
    m_steps = steps;
    std::vector<double> values;
    if (m_steps.empty()) {
        for (const Fix& fix : path) {
            if (const std::optional<double> value = ValueOf(fix)) {
                values.push_back(*value);
            }
        }
        std::sort(values.begin(), values.end());
        for (std::size_t k = 1; k < kQuantileBuckets && !values.empty(); ++k) {
            // With ten sorted values the steps are those at places 2, 4, 6 and 8.
            const double step = values[k * values.size() / kQuantileBuckets];
            // A step that ties with the one before, or with the lowest value, makes no bucket.
            if (step > values.front() && (m_steps.empty() || step > m_steps.back())) {
                m_steps.push_back(step);
            }
        }
        if (!m_steps.empty()) {
            m_steps = RoundedSteps(m_steps, values.front());
        }
    }
    const std::size_t count = m_steps.size() + 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::string label;
        // Without steps a single bucket holds every value. They may still differ: of 0, 0, 0, 0,
        // 0, 1 each quantile is 0, so no step is made and the label is "0 to 1".
        if (m_steps.empty()) {
            if (values.empty()) {
                label = "all";
            } else {
                label = Text(values.front());
                if (values.back() != values.front()) {
                    label.append(" to ").append(Text(values.back()));
                }
            }
        } else if (i == 0) {
            label = std::string("under ").append(Text(m_steps.front()));
        } else if (i + 1 == count) {
            label = Text(m_steps.back()).append(" and more");
        } else {
            label = Text(m_steps[i - 1]).append(" to ").append(Text(m_steps[i]));
        }
        // The buckets spread evenly over the whole ramp, five of them at 0, 0.25, 0.5, 0.75 and 1.
        // A lone bucket takes the middle, which also avoids dividing by zero.
        m_buckets.push_back(
            {Viridis(count == 1 ? 0.5 : static_cast<double>(i) / (count - 1)), label});
    }
}

std::optional<double> ColorScale::ValueOf(const Fix& fix) const {
    if (m_color.by == ColorChoice::By::Altitude) {
        return AltitudeOf(fix, m_texts);
    }
    // Speeds come in the chosen unit, the one that steps and labels are read in.
    return NumberOf(kDataFields[m_color.value], fix.data, m_unit);
}

std::size_t ColorScale::BucketOfValue(const std::optional<double>& value) const {
    if (!value) {
        return m_buckets.size() - 1;
    }
    if (m_kinds) {
        // A quality beyond the table goes to the grey bucket, like a fix without one.
        return *value < std::size(kFixKinds) ? static_cast<std::size_t>(*value)
                                             : m_buckets.size() - 1;
    }
    // Counts the steps at or below the value, which needs them rising: with steps 10 and 20, 9
    // goes to bucket 0, 10 to bucket 1 and 25 to bucket 2.
    return static_cast<std::size_t>(std::upper_bound(m_steps.begin(), m_steps.end(), *value) -
                                    m_steps.begin());
}

}  // namespace convert
