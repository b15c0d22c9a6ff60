#pragma once

#include "convert/encode/Fragment.h"

namespace convert {

// Appends the number as printf's "%.11f" would in the C locale: eleven decimals, rounded to the
// nearest, a minus sign for negative values and negative zero. Independent of the process
// locale. The value must be finite.
void AppendFixedDecimal(Fragment& out, double value);

}  // namespace convert
