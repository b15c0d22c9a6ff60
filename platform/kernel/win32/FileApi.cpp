// The file calls over the real kernel32 ones. Windows gives share modes, error codes and
// message texts itself; this layer adds only what the program relies on beyond them: no size
// cut to 32 bits, full transfers, and standard handles that a close leaves open.

#include "platform/kernel/FileApi.h"

#include "platform/kernel/win32/Kernel32.h"

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
    return kernel::win32::OpenByName(lpFileName, dwDesiredAccess, dwShareMode,
                                     dwCreationDisposition, dwFlagsAndAttributes);
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    DWORD low = 0;
    DWORD high = 0;
    if (!kernel::win32::GetFileSize(hFile, low, high)) {
        return INVALID_FILE_SIZE;
    }
    if (lpFileSizeHigh != nullptr) {
        *lpFileSizeHigh = high;
    } else if (high != 0) {
        // Windows would give the low half alone, and the program would read that much.
        SetLastError(ERROR_FILE_TOO_LARGE);
        return INVALID_FILE_SIZE;
    }
    SetLastError(NO_ERROR);
    return low;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED /*lpOverlapped*/) {
    auto* buffer = static_cast<char*>(lpBuffer);
    DWORD total = 0;
    BOOL result = TRUE;
    while (total < nNumberOfBytesToRead) {
        DWORD count = 0;
        if (!kernel::win32::ReadFile(hFile, buffer + total, nNumberOfBytesToRead - total, count)) {
            // A pipe whose writer has closed it has ended, as a file ends.
            if (GetLastError() != ERROR_BROKEN_PIPE) {
                result = FALSE;
            }
            total += count;
            break;
        }
        if (count == 0) {
            break;
        }
        total += count;
    }
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = total;
    }
    if (result) {
        SetLastError(NO_ERROR);
    }
    return result;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED /*lpOverlapped*/) {
    const auto* bytes = static_cast<const char*>(lpBuffer);
    DWORD total = 0;
    BOOL result = TRUE;
    while (total < nNumberOfBytesToWrite) {
        DWORD count = 0;
        if (!kernel::win32::WriteFile(hFile, bytes + total, nNumberOfBytesToWrite - total, count)) {
            result = FALSE;
            total += count;
            break;
        }
        if (count == 0) {  // a write that takes nothing and says nothing: the disk is full
            SetLastError(ERROR_DISK_FULL);
            result = FALSE;
            break;
        }
        total += count;
    }
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = total;
    }
    return result;
}

BOOL CloseHandle(HANDLE hObject) {
    return kernel::win32::CloseHandle(hObject) ? TRUE : FALSE;
}

DWORD GetFileType(HANDLE hFile) {
    return kernel::win32::GetFileType(hFile);
}

HANDLE GetStdHandle(DWORD nStdHandle) {
    if (nStdHandle != STD_INPUT_HANDLE && nStdHandle != STD_OUTPUT_HANDLE &&
        nStdHandle != STD_ERROR_HANDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return kernel::win32::DuplicateStdHandle(nStdHandle);
}
