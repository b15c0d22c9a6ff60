#include "convert/encode/RoundedNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "convert/base/CopyBytes.h"
#include "convert/base/DecimalDigits.h"

namespace convert {

namespace {

// Below 2^52 units of the last decimal, the double nearest the rounded number prints as exactly
// its digits: the integer of units, with the point put in, is what a fixed-format print gives,
// at a fraction of its cost.
constexpr double kExactUnits = 4503599627370496.0;

// `x` rounded half away from zero, as std::round does, for |x| below 2^52, where the whole part
// and the rest are exact; without the library call.
std::int64_t RoundedUnits(double x) {
    const auto whole = static_cast<std::int64_t>(x);  // toward zero
    const double rest = x - static_cast<double>(whole);
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

}  // namespace

std::size_t FormatRounded(double value, int decimals, char* out) {
    constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double scaled = value * kScales[decimals];
    if (!(std::fabs(scaled) < kExactUnits)) {
        // Beyond any receiver's value: the shortest text that reads back as the number.
        return static_cast<std::size_t>(std::to_chars(out, out + 32, value).ptr - out);
    }
    const std::int64_t units = RoundedUnits(scaled);
    const auto magnitude = static_cast<std::uint64_t>(units < 0 ? -units : units);
    // From the last digit back, with at least one before the point, and never the zeros that
    // would end the fraction; in 32 bits where the number fits them, as a receiver's values do:
    // a 32-bit program divides 64 bits by a call.
    char text[24];
    char* const end = text + sizeof text;
    char* p = end;
    const auto write = [&p, end, &decimals](auto value) {
        while (decimals > 0 && value % 10 == 0) {
            value /= 10;
            --decimals;
        }
        p = DigitsBefore(end, value, decimals);
    };
    if (magnitude <= UINT32_MAX) {
        write(static_cast<std::uint32_t>(magnitude));
    } else {
        write(magnitude);
    }
    if (units < 0) {
        *--p = '-';
    }
    const auto length = static_cast<std::size_t>(end - p);
    CopyBytes(out, p, length);
    return length;
}

}  // namespace convert
