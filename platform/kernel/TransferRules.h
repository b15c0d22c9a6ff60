#pragma once
// Two mends that the layer makes over Win32's own behaviour, kept alike by both kernel halves.

#include <cstdint>

#include "platform/kernel/FileApi.h"

namespace kernel {

// GetFileSize's answer for a file of `size` bytes. Without lpFileSizeHigh a size of 4 GiB or
// more fails with ERROR_FILE_OVER_4_GB: Windows would give the low half alone, and the program
// would read that much as the whole log.
inline DWORD FileSizeAnswer(std::uint64_t size, LPDWORD lpFileSizeHigh) {
    if (lpFileSizeHigh != nullptr) {
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    } else if ((size >> 32) != 0) {
        SetLastError(ERROR_FILE_OVER_4_GB);
        return INVALID_FILE_SIZE;
    }
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

// A write that takes none of its bytes and says nothing would be tried again for ever: it is
// taken as a full disk.
inline constexpr DWORD kWriteWithoutProgress = ERROR_DISK_FULL;

}  // namespace kernel
