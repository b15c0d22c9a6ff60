#include "convert/read/ReadLog.h"

#include <cstring>

#include "platform/kernel/FileApi.h"

namespace convert {

namespace {

constexpr DWORD kLargestLog = 0xFFFFFFFF;

mfc::Buffer AllocateWithPadding(DWORD size) {
    // The padding does not fit a 32-bit size_t for the largest logs: out of memory.
    std::size_t bufferSize = 0;
    if (__builtin_add_overflow(std::size_t{size}, kLogPadding, &bufferSize)) {
        throw CMemoryException{};
    }
    return mfc::AllocateBuffer(bufferSize);
}

bool ReadStreamToEnd(HANDLE hInputFile, mfc::Buffer& buffer, DWORD& bytesRead) {
    DWORD capacity = 64 * 1024;
    buffer = AllocateWithPadding(capacity);
    for (;;) {
        if (bytesRead == capacity) {
            if (capacity == kLargestLog) {
                SetLastError(ERROR_FILE_OVER_4_GB);
                return false;
            }
            const DWORD grown = capacity > kLargestLog / 2 ? kLargestLog : capacity * 2;
            mfc::Buffer larger = AllocateWithPadding(grown);
            std::memcpy(larger.get(), buffer.get(), bytesRead);
            buffer = std::move(larger);
            capacity = grown;
        }
        DWORD got = 0;
        // A pipe gives what its writer has written so far; its end is an empty read, or on
        // Windows ERROR_BROKEN_PIPE once the writer has gone.
        if (!ReadFile(hInputFile, buffer.get() + bytesRead, capacity - bytesRead, &got, nullptr)) {
            bytesRead += got;
            return GetLastError() == ERROR_BROKEN_PIPE;
        }
        if (got == 0) {
            return true;
        }
        bytesRead += got;
    }
}

bool ReadFileOfKnownSize(HANDLE hInputFile, mfc::Buffer& buffer, DWORD& bytesRead) {
    // A log of exactly 0xFFFFFFFF bytes reports its size as INVALID_FILE_SIZE with no error.
    SetLastError(NO_ERROR);
    const DWORD size = GetFileSize(hInputFile, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        return false;
    }
    if (size == 0) {
        // Files of /proc and /sys say they are empty and hold data all the same.
        return ReadStreamToEnd(hInputFile, buffer, bytesRead);
    }
    buffer = AllocateWithPadding(size);
    return ReadFile(hInputFile, buffer.get(), size, &bytesRead, nullptr) != FALSE;
}

}  // namespace

bool ReadLog(HANDLE hInputFile, mfc::Buffer& buffer, DWORD& bytesRead) {
    bytesRead = 0;
    const DWORD type = GetFileType(hInputFile);
    const bool read = type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR
                          ? ReadStreamToEnd(hInputFile, buffer, bytesRead)
                          : ReadFileOfKnownSize(hInputFile, buffer, bytesRead);
    if (read) {
        std::memset(buffer.get() + bytesRead, 0, kLogPadding);
    }
    return read;
}

}  // namespace convert
