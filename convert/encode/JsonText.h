#pragma once

#include <string_view>

#include "convert/encode/Fragment.h"

namespace convert {

// Appends an 8-bit text as a JSON string, in its quotes: '"' and '\' escaped, control
// characters as \u00XX, the rest as UTF-8 (Utf8Text.h). ASCII without those is appended byte
// for byte.
void AppendJsonString(Fragment& out, std::string_view text);

}  // namespace convert
