#pragma once
// How a run's messages name files.

#include <string>
#include <string_view>

namespace convert {

// A name as a message shows it on a terminal: control characters written as `ls -b` writes
// them (\n, \t, \033), so that no name moves the cursor, clears the screen or starts a line
// that looks like a message of its own. Other bytes, a Windows path's backslashes among them,
// stay as they are.
std::string EscapedName(std::string_view name);

// The names that messages and documents give the standard streams.
inline constexpr const char* kStandardInputName = "(standard input)";
inline constexpr const char* kStandardOutputName = "(standard output)";

// What a message says of a log that names a folder, which Windows refuses to open as "Access
// is denied."
inline constexpr const char* kFolderNotLog = "is a folder, not a log";

}  // namespace convert
