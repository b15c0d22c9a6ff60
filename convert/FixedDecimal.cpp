#include "convert/FixedDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kml {

namespace {

constexpr double kScale = 1e11;

// Writes |value| with eleven decimals when the rounding is certain from the scaled value and
// the exact error of its product, which holds but for values within a hair of a tie; false
// leaves the case to to_chars. Every coordinate in degrees takes this path.
bool AppendFast(Fragment& out, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e4)) {
        return false;
    }
    const double product = magnitude * kScale;  // below 2^53: its integer part is exact
    const double error = std::fma(magnitude, kScale, -product);
    const double whole = std::floor(product);
    const double fraction = (product - whole) + error;
    if (std::fabs(fraction - 0.5) < 1e-3) {
        return false;
    }
    auto scaled = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[32];
    char* end = digits + sizeof digits;
    char* p = end;
    for (int i = 0; i < 11; ++i) {
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    }
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled != 0);
    if (std::signbit(value)) {
        *--p = '-';
    }
    out.Append(std::string_view(p, static_cast<std::size_t>(end - p)));
    return true;
}

}  // namespace

void AppendFixedDecimal(Fragment& out, double value) {
    if (AppendFast(out, value)) {
        return;
    }
    // The largest finite double has 309 integer digits.
    char buffer[std::numeric_limits<double>::max_exponent10 + 32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 11);
    out.Append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace kml
