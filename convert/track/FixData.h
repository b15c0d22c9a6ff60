#pragma once
// What the receiver said of a fix besides its position, time and height, kept in 32 bytes: each
// value as the receiver wrote it (a decimal number, its digits and decimals exact while they
// fit), or none.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/DecimalDigits.h"

namespace convert {

// A decimal number in 16 or 32 bits: a magnitude, 0 to 3 (or 7) decimals and, where the value
// may be negative, a sign. A number with more digits than fit keeps fewer decimals, rounded;
// one whose whole part does not fit is none.
template <typename Bits, int DecimalBits, bool Signed>
class PackedDecimal {
public:
    static constexpr int kMagnitudeBits =
        static_cast<int>(sizeof(Bits)) * 8 - DecimalBits - (Signed ? 1 : 0);
    static constexpr std::uint32_t kMaxMagnitude = (std::uint32_t{1} << kMagnitudeBits) - 1;
    static constexpr int kMaxDecimals = (1 << DecimalBits) - 1;

    // A plain decimal number (digits with at most one point, a sign only where it can be
    // negative), or none.
    static PackedDecimal Read(std::string_view text);

    bool Has() const { return m_bits != kNone; }
    // The same number of the other sign (of a signed decimal).
    PackedDecimal Negated() const {
        PackedDecimal value = *this;
        if constexpr (Signed) {
            if (Has() && (m_bits & kMaxMagnitude) != 0) {
                value.m_bits =
                    static_cast<Bits>(m_bits ^ (Bits{1} << (kMagnitudeBits + DecimalBits)));
            }
        }
        return value;
    }
    double Value() const;
    // The number as written, without leading zeros: "084.40" gives "84.40". Its length (at most
    // 12); the 16 bytes at `out` are written. Here, to be inlined: a track writes one a value.
    std::size_t Format(char* out) const {
        const std::uint32_t magnitude = m_bits & kMaxMagnitude;
        const int decimals = (m_bits >> kMagnitudeBits) & kMaxDecimals;
        // From the last digit back; then copied whole.
        char text[32] = {};
        char* const end = text + 16;
        char* p = DigitsBefore(end, magnitude, decimals);
        if (IsNegative()) {
            *--p = '-';
        }
        std::memcpy(out, p, 16);
        return static_cast<std::size_t>(end - p);
    }

private:
    bool IsNegative() const {
        if constexpr (Signed) {
            return ((m_bits >> (kMagnitudeBits + DecimalBits)) & 1) != 0;
        }
        return false;
    }

    static constexpr Bits kNone = static_cast<Bits>(~Bits{0});
    Bits m_bits = kNone;
};

using Decimal16 = PackedDecimal<std::uint16_t, 2, false>;
using SignedDecimal16 = PackedDecimal<std::uint16_t, 2, true>;
using Decimal32 = PackedDecimal<std::uint32_t, 3, false>;

// The values of one fix. The speed keeps the unit the receiver gave it in.
struct FixData {
    static constexpr std::uint8_t kNoSatellites = 0xFF;
    static constexpr std::uint16_t kNoStation = 0xFFFF;
    static constexpr std::uint8_t kNoQuality = 0xF;

    Decimal32 speed;   // in knots, or with speedInKmh in km/h
    Decimal32 course;  // degrees from true north
    Decimal16 hdop;
    Decimal16 vdop;
    Decimal16 pdop;
    SignedDecimal16 geoidSeparation;    // metres of the geoid above the ellipsoid
    SignedDecimal16 magneticVariation;  // degrees, east positive
    Decimal16 dgpsAge;                  // seconds
    std::uint16_t dgpsStation = kNoStation;
    Decimal16 latitudeError;  // the 1-sigma errors of a GST, in metres
    Decimal16 longitudeError;
    Decimal16 altitudeError;
    std::uint8_t satellites = kNoSatellites;
    std::uint8_t quality : 4 = kNoQuality;  // a GGA's fix quality, 0 to 8
    std::uint8_t fixType : 2 = 0;           // a GSA's: 1 none, 2 2D, 3 3D; 0: none given
    bool speedInKmh : 1 = false;

    bool HasSatellites() const { return satellites != kNoSatellites; }
    bool HasQuality() const { return quality != kNoQuality; }
    bool HasStation() const { return dgpsStation != kNoStation; }
    // The speed in metres per second; Has() of `speed` says whether there is one.
    double SpeedMetresPerSecond() const;
};
static_assert(sizeof(FixData) <= 32);

}  // namespace convert
