#pragma once

#include <cstddef>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

// After the log, the buffer holds kLogPadding NULs: its last line ends there, and a scan may read
// that far past any byte of the log.
inline constexpr std::size_t kLogPadding = 64;

// Reads the whole log into one buffer, followed by its padding. A file
// is read with one ReadFile of the size it has; a pipe or a terminal, which has no size, is read to
// its end. False with the last error set when the size cannot be had, the read fails, or a stream
// runs past the largest log (0xFFFFFFFF bytes). CMemoryException when the buffer cannot be had.
bool ReadLog(HANDLE hInputFile, mfc::Buffer& buffer, DWORD& bytesRead);

}  // namespace convert
