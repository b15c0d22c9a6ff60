#pragma once
// The system's text for an error code, as both the dialog's box and the command line's message
// tell it.

#include <string>

#include "platform/kernel/WinTypes.h"

namespace kernel {

// As FormatMessageA gives it, its CR LF included; for a code without a text (Wine has none for
// some that Windows explains), our own that says so: a failure is never passed over in silence.
std::string ErrorText(DWORD error);

// The same without its line end, for one line of a message.
std::string ErrorLine(DWORD error);

}  // namespace kernel
