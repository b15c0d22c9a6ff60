#pragma once

#include <string_view>

#include "convert/encode/Fragment.h"

namespace convert {

// Appends an 8-bit text as UTF-8 XML character data: "&" and "<" escaped, ">" escaped where it
// ends "]]>", valid UTF-8 kept, any other byte read as Windows-1252, and characters that XML 1.0
// forbids replaced by U+FFFD. ASCII without "&" and "<" is appended byte for byte.
void AppendXmlText(Fragment& out, std::string_view text);

}  // namespace convert
