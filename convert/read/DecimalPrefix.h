#pragma once

#include <string_view>

namespace convert {

// The decimal number at the start of `text`, as the C library's strtod reads it in the C locale
// but for the hexadecimal, infinity and NaN forms, which are not numbers here: leading white
// space, an optional sign, digits with an optional point and fraction, an optional exponent.
// Reading stops at the first character that does not fit; no number gives 0. A number too large
// for a double gives the largest finite double of its sign, one too small gives zero.
double ReadDecimalPrefix(std::string_view text);

}  // namespace convert
