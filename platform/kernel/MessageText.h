#pragma once
// How both halves of the layer hand a text of their own to a FormatMessageA caller.

#include <cstring>

#include "platform/kernel/SystemMessages.h"
#include "platform/kernel/WinError.h"

namespace kernel {

// Gives `text` with CR LF, as the system gives its texts: in the caller's buffer of `size`
// bytes, or with FORMAT_MESSAGE_ALLOCATE_BUFFER in a new one from `allocate`, which the same
// half's LocalFree releases. Returns the length, or 0 with the last error set.
template <typename Allocate>
DWORD GiveMessageText(const char* text, DWORD flags, LPSTR buffer, DWORD size, Allocate allocate) {
    const std::size_t length = std::strlen(text) + 2;  // with its CR LF
    char* out = buffer;
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        out = static_cast<char*>(allocate(length + 1 > size ? length + 1 : size));
        if (out == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        *reinterpret_cast<LPSTR*>(buffer) = out;
    } else if (length + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text, length - 2);
    std::memcpy(out + length - 2, "\r\n", 3);
    return static_cast<DWORD>(length);
}

}  // namespace kernel
