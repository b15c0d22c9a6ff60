#include "convert/track/FixData.h"

#include <cstring>

namespace convert {

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};

}  // namespace

template <typename Bits, int DecimalBits, bool Signed>
PackedDecimal<Bits, DecimalBits, Signed> PackedDecimal<Bits, DecimalBits, Signed>::Read(
    std::string_view text) {
    // One pass: the reader asks this of several fields of every sentence.
    PackedDecimal none;
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        if (!Signed) {
            return none;
        }
        negative = *p == '-';
        ++p;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* const wholeStart = p;
    std::uint64_t magnitude = 0;
    for (; p != end && isDigit(*p); ++p) {
        magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
        if (magnitude > kMaxMagnitude) {
            return none;
        }
    }
    bool anyDigit = p != wholeStart;
    // As many decimals as fit, the rest rounded off.
    std::size_t kept = 0;
    bool full = false;
    bool roundUp = false;
    if (p != end && *p == '.') {
        const char* const decimalsStart = ++p;
        for (; p != end && isDigit(*p); ++p) {
            const auto digit = static_cast<unsigned>(*p - '0');
            if (full) {
                continue;
            }
            if (kept < static_cast<std::size_t>(kMaxDecimals) &&
                magnitude * 10 + digit <= kMaxMagnitude) {
                magnitude = magnitude * 10 + digit;
                ++kept;
            } else {
                full = true;
                roundUp = digit >= 5;
            }
        }
        anyDigit = anyDigit || p != decimalsStart;
    }
    if (p != end || !anyDigit) {
        return none;
    }
    if (roundUp) {
        ++magnitude;
        // Rounded up past the largest: one decimal fewer.
        if (magnitude > kMaxMagnitude) {
            if (kept == 0) {
                return none;
            }
            magnitude = (magnitude + 5) / 10;
            --kept;
        }
    }
    PackedDecimal value;
    std::uint64_t bits = magnitude | kept << kMagnitudeBits;
    if constexpr (Signed) {
        bits |= (negative && magnitude != 0 ? std::uint64_t{1} : 0)
                << (kMagnitudeBits + DecimalBits);
    }
    value.m_bits = static_cast<Bits>(bits);
    // The one code that would read as none: the largest magnitude with every decimal, negative
    // where there is a sign.
    if (value.m_bits == kNone) {
        return none;
    }
    return value;
}

template <typename Bits, int DecimalBits, bool Signed>
double PackedDecimal<Bits, DecimalBits, Signed>::Value() const {
    const std::uint32_t magnitude = m_bits & kMaxMagnitude;
    const int decimals = (m_bits >> kMagnitudeBits) & kMaxDecimals;
    const bool negative = IsNegative();
    const double value = magnitude / kPowersOfTen[decimals];
    return negative ? -value : value;
}

template class PackedDecimal<std::uint16_t, 2, false>;
template class PackedDecimal<std::uint16_t, 2, true>;
template class PackedDecimal<std::uint32_t, 3, false>;

double FixData::SpeedMetresPerSecond() const {
    return speed.Value() * (speedInKmh ? 1000.0 / 3600.0 : 1852.0 / 3600.0);
}

}  // namespace convert
