#include "convert/FixedDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kml {

namespace {

constexpr double kScale = 1e11;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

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
    // Two digits at a time: five pairs and one digit of decimals, then the integer part.
    auto decimals = scaled % 100'000'000'000;
    auto integer = scaled / 100'000'000'000;
    for (int i = 0; i < 5; ++i) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (decimals % 100), 2);
        decimals /= 100;
    }
    *--p = static_cast<char>('0' + decimals);
    *--p = '.';
    while (integer >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (integer % 100), 2);
        integer /= 100;
    }
    if (integer >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * integer, 2);
    } else {
        *--p = static_cast<char>('0' + integer);
    }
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
