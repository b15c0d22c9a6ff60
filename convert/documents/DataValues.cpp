/*
 * Turns a double into the shortest fixed-notation text that keeps its value at the decimals asked
 * for.
 */
#include "convert/documents/DataValues.h"

#include <charconv>
#include <cmath>

namespace convert {

std::size_t FormatRounded(double value, int decimals, char* out) {
    constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double scale = kScales[decimals];
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) {
        rounded = 0;  // no "-0"
    }
    const std::to_chars_result result =
        std::to_chars(out, out + 32, rounded, std::chars_format::fixed, decimals);
    char* end = result.ptr;
    // Without decimals, trailing zeros belong to the integer: "100" must not become "1". With
    // three, "2.500" becomes "2.5" and "3.000" becomes "3".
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
