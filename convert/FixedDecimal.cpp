#include "convert/FixedDecimal.h"

#include <charconv>
#include <limits>

namespace kml {

void AppendFixedDecimal(Fragment& out, double value) {
    // The largest finite double has 309 integer digits.
    char buffer[std::numeric_limits<double>::max_exponent10 + 32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 11);
    out.Append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace kml
