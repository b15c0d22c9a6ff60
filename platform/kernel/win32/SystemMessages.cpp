#include "platform/kernel/SystemMessages.h"

#include "platform/kernel/LayerMessages.h"
#include "platform/kernel/MessageText.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/win32/Kernel32.h"

DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPSTR lpBuffer, DWORD nSize, va_list* Arguments) {
    // The layer's own refusal has the layer's text, in a buffer that LocalFree releases; so
    // has a write past a size limit where the system has no text for it.
    const bool fromSystem = (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 && lpBuffer != nullptr;
    if (fromSystem && dwMessageId == ERROR_FILE_OVER_4_GB) {
        return kernel::GiveMessageText(kernel::kFileOver4GbText, dwFlags, lpBuffer, nSize,
                                       kernel::win32::LocalAlloc);
    }
    const DWORD length = kernel::win32::SystemMessage(dwFlags, lpSource, dwMessageId, dwLanguageId,
                                                      lpBuffer, nSize, Arguments);
    if (length == 0 && fromSystem && dwMessageId == ERROR_FILE_TOO_LARGE) {
        return kernel::GiveMessageText(kernel::kFileTooLargeText, dwFlags, lpBuffer, nSize,
                                       kernel::win32::LocalAlloc);
    }
    return length;
}

HLOCAL LocalFree(HLOCAL hMem) {
    return kernel::win32::LocalFree(hMem);
}
