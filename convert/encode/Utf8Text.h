#pragma once
// A log's 8-bit text as UTF-8, for the documents that write it (XML, JSON): valid UTF-8 kept,
// any other byte read as Windows-1252, what neither gives replaced by U+FFFD.

#include <cstddef>
#include <string_view>

#include "convert/encode/Fragment.h"

namespace convert {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Appends the character that begins `rest` (its first byte 0x80 or above) as UTF-8, and gives
// the bytes of `rest` it took.
std::size_t AppendUtf8Character(Fragment& out, std::string_view rest);

}  // namespace convert
