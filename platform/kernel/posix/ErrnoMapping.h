#pragma once

#include "platform/kernel/WinTypes.h"

namespace kernel {

// The Win32 code a Windows user would see for a POSIX errno value. Every code returned here has
// a system message text.
DWORD Win32ErrorFromErrno(int errnoValue);

// Sets the thread's last error from errno, for a failed call that named `path`: a missing file
// in a missing folder is "path not found", as on Windows.
void SetLastErrorFromErrno(int errnoValue, const char* path = nullptr);

}  // namespace kernel
