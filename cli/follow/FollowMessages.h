#pragma once
// What the follow says on standard error, and how it names a system error.

#include <string>

#include "platform/kernel/WinTypes.h"

namespace cli {

// Prints `text` after `prefix` (MessagePrefix), as one line of standard error.
void Print(const std::string& prefix, const std::string& text);

// The system's text for `error`, without its line end.
std::string SystemText(DWORD error);

}  // namespace cli
