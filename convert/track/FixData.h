#pragma once
// What the receiver said of a fix besides its position, time and height, kept in 33 bytes: each
// value exactly as the receiver wrote it (its digits, its decimals and its sign), or none. A
// value that its field cannot hold, for its digits or its range, is none, and the reader counts
// it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace convert {

// A decimal number as written: its digits as one whole number, how many of them are decimals,
// and its sign ("-033.057": 33057, 3 decimals, negative).
struct WrittenDecimal {
    // The significant digits that a double holds exactly: a number of more is none.
    static constexpr int kMaxDigits = 15;

    std::uint64_t digits = 0;
    int decimals = 0;
    bool negative = false;  // never of zero

    // A plain decimal number (an optional sign, digits with at most one point, a digit at
    // least) of at most kMaxDigits significant digits and as many decimals; none otherwise.
    static std::optional<WrittenDecimal> Read(std::string_view text);
    double Value() const;
    // The number as written, without the zeros before its first digit ("084.40" gives "84.40",
    // ".5" gives "0.5"). Its length; at most 32 bytes at `out`.
    std::size_t Format(char* out) const;
};

// The decimal values of a fix, in the order of their fields.
enum class FixValue {
    SpeedKnots,  // an RMC's or a VTG's
    SpeedKmh,    // a VTG's own
    Course,      // degrees from true north
    Hdop,
    Vdop,
    Pdop,
    GeoidSeparation,    // metres of the geoid above the ellipsoid
    MagneticVariation,  // degrees, east positive
    DgpsAge,            // seconds
    LatitudeError,      // the 1-sigma errors of a GST, in metres
    LongitudeError,
    AltitudeError,
};
inline constexpr std::size_t kFixValues = 12;

// The whole-number values of a fix.
enum class FixCount {
    Satellites,
    Quality,      // a GGA's fix quality, 0 to 8
    FixType,      // a GSA's: 1 none, 2 2D, 3 3D
    DgpsStation,  // 0 to 1023
};
inline constexpr std::size_t kFixCounts = 4;

class FixData {
public:
    bool Has(FixValue value) const;
    // Of a value it has.
    WrittenDecimal Get(FixValue value) const;
    double Value(FixValue value) const { return Get(value).Value(); }
    // The value as written into `out` (at most 32 bytes), or 0 when it has none.
    std::size_t Format(FixValue value, char* out) const {
        return Has(value) ? Get(value).Format(out) : 0;
    }
    // Keeps `value` when its field holds it: digits and decimals that fit, a sign only where it
    // may be negative. False, and nothing kept, otherwise.
    bool Keep(FixValue field, const WrittenDecimal& value);

    bool Has(FixCount count) const;
    unsigned Get(FixCount count) const;
    // False, and nothing kept, for a count out of its field's range.
    bool Keep(FixCount field, unsigned count);

    // The speed in metres per second, from the knots where the receiver gave them, else from
    // its km/h; none without either.
    std::optional<double> SpeedMetresPerSecond() const;
    bool HasSpeed() const { return Has(FixValue::SpeedKnots) || Has(FixValue::SpeedKmh); }

private:
    std::uint32_t Bits(unsigned offset, unsigned width) const;
    void SetBits(unsigned offset, unsigned width, std::uint32_t bits);

    // Bytes, so that a fix packs it where its own fields leave off; every field's bits all
    // ones: none.
    std::array<std::uint8_t, 33> m_bytes = MakeNone();
    static constexpr std::array<std::uint8_t, 33> MakeNone() {
        std::array<std::uint8_t, 33> bytes{};
        for (std::uint8_t& byte : bytes) {
            byte = 0xFF;
        }
        return bytes;
    }
};
static_assert(sizeof(FixData) == 33 && alignof(FixData) == 1);

}  // namespace convert
