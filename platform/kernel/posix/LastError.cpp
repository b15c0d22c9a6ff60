/*
 * Keeps one error code per thread, starting at ERROR_SUCCESS.
 */
#include "platform/kernel/WinError.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD dwErrCode) {
    lastError = dwErrCode;
}
