#pragma once
// The receiver's values of a fix as the documents write them: numbers only, in the units that
// the document gives in its names.

#include <cstddef>

namespace convert {

// `value` rounded to `decimals` decimals (0 to 6), without the zeros that would end its fraction
// nor a point left bare, and "0" for minus zero; whatever the process locale. A value of more
// than 2^52 units of its last decimal, which no receiver gives, is its shortest text that reads
// back as it ("4.6e+21"). At most 32 bytes.
std::size_t FormatRounded(double value, int decimals, char* out);

}  // namespace convert
