#pragma once
// The receiver's values of a fix as the documents write them: numbers only, in the units that
// the document gives in its names.

#include <cstddef>

namespace convert {

// `value` rounded to `decimals` decimals (0 to 6), without the zeros that would end its fraction
// nor a point left bare, and "0" for minus zero; whatever the process locale. At most 32 bytes.
std::size_t FormatRounded(double value, int decimals, char* out);

}  // namespace convert
