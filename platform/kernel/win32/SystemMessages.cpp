#include "platform/kernel/SystemMessages.h"

#include "platform/kernel/win32/Kernel32.h"

DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPSTR lpBuffer, DWORD nSize, va_list* Arguments) {
    return kernel::win32::SystemMessage(dwFlags, lpSource, dwMessageId, dwLanguageId, lpBuffer,
                                        nSize, Arguments);
}

HLOCAL LocalFree(HLOCAL hMem) {
    return kernel::win32::LocalFree(hMem);
}
