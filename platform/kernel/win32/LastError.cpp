/*
 * Passes the global last-error calls straight through to the kernel32 wrappers.
 */
#include "platform/kernel/WinError.h"
#include "platform/kernel/win32/Kernel32.h"

DWORD GetLastError() {
    return kernel::win32::GetLastError();
}

void SetLastError(DWORD dwErrCode) {
    kernel::win32::SetLastError(dwErrCode);
}
