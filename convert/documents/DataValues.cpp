#include "convert/documents/DataValues.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace convert {

namespace {

// Below 2^52 units of the last decimal, the double nearest the rounded number prints as exactly
// its digits: the integer of units, with the point put in, is what a fixed-format print gives,
// at a fraction of its cost.
constexpr double kExactUnits = 4503599627370496.0;

}  // namespace

std::size_t FormatRounded(double value, int decimals, char* out) {
    constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double scale = kScales[decimals];
    const double units = std::round(value * scale);
    char* end = nullptr;
    if (std::fabs(units) < kExactUnits) {
        auto magnitude = static_cast<std::uint64_t>(std::fabs(units));
        char digits[24];
        int count = 0;
        // The digits from the last, with at least one before the point.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 || count <= decimals);
        end = out;
        if (units < 0) {
            *end++ = '-';
        }
        for (int i = count - 1; i >= 0; --i) {
            *end++ = digits[i];
            if (i == decimals && decimals > 0) {
                *end++ = '.';
            }
        }
    } else {
        // Beyond any receiver's value: the shortest text that reads back as the number.
        return static_cast<std::size_t>(std::to_chars(out, out + 32, value).ptr - out);
    }
    if (decimals > 0) {
        while (end[-1] == '0') {
            --end;
        }
        if (end[-1] == '.') {
            --end;
        }
    }
    return static_cast<std::size_t>(end - out);
}

}  // namespace convert
