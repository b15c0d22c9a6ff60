#pragma once

#include <string>
#include <string_view>

namespace cli {

// A name as a message shows it on a terminal: control characters written as `ls -b` writes
// them (\n, \t, \033), so that no name moves the cursor, clears the screen or starts a line
// that looks like a message of its own. Other bytes, a Windows path's backslashes among them,
// stay as they are.
std::string EscapedName(std::string_view name);

}  // namespace cli
