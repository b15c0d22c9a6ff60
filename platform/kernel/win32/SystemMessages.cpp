#include "platform/kernel/SystemMessages.h"

#include <cstring>

#include "platform/kernel/LayerMessages.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/win32/Kernel32.h"

namespace {

// The layer's own text, given as the system gives its texts: with CR LF, in the caller's
// buffer or in one that LocalFree releases.
DWORD LayerText(const char* text, DWORD dwFlags, LPSTR lpBuffer, DWORD nSize) {
    const std::size_t length = std::strlen(text) + 2;
    char* out = lpBuffer;
    if ((dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        out =
            static_cast<char*>(kernel::win32::LocalAlloc(length + 1 > nSize ? length + 1 : nSize));
        if (out == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        *reinterpret_cast<LPSTR*>(lpBuffer) = out;
    } else if (length + 1 > nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text, length - 2);
    std::memcpy(out + length - 2, "\r\n", 3);
    return static_cast<DWORD>(length);
}

}  // namespace

DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPSTR lpBuffer, DWORD nSize, va_list* Arguments) {
    if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 && dwMessageId == ERROR_FILE_TOO_LARGE &&
        lpBuffer != nullptr) {
        return LayerText(kernel::kFileTooLargeText, dwFlags, lpBuffer, nSize);
    }
    return kernel::win32::SystemMessage(dwFlags, lpSource, dwMessageId, dwLanguageId, lpBuffer,
                                        nSize, Arguments);
}

HLOCAL LocalFree(HLOCAL hMem) {
    return kernel::win32::LocalFree(hMem);
}
