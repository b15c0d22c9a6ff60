// The file calls over the real kernel32 ones. Windows gives share modes, error codes and
// message texts itself; this layer adds only what the program relies on beyond them: no size
// cut to 32 bits, full transfers, standard handles that a close leaves open and that take
// part in share modes, and a new file written by one handle alone written behind, as on
// POSIX.

#include "platform/kernel/FileApi.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel/ShareModes.h"
#include "platform/kernel/TransferRules.h"
#include "platform/kernel/WriteBehind.h"
#include "platform/kernel/win32/Kernel32.h"
#include "platform/kernel/win32/OpenedFiles.h"
#include "platform/kernel/win32/WriteBehindFile.h"

namespace kernel::win32 {

std::mutex& OpenedLock() {
    static std::mutex lock;
    return lock;
}

std::vector<OpenedFile>& Opened() {
    static std::vector<OpenedFile> files;
    return files;
}

}  // namespace kernel::win32

namespace {

using kernel::win32::OpenedFile;

constexpr DWORD kStreamShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Whether a new handle (a stream or not) on the file of `identity` is compatible with every
// handle of the other kind that this process holds on it.
bool SharingAllows(const kernel::win32::FileIdentity& identity, DWORD access, DWORD shareMode,
                   bool standardStream) {
    const auto& opened = kernel::win32::Opened();
    return std::none_of(opened.begin(), opened.end(), [&](const OpenedFile& file) {
        return file.standardStream != standardStream && file.identity.SameFileAs(identity) &&
               !kernel::SharingAllows(file.access, file.shareMode, access, shareMode);
    });
}

std::shared_ptr<kernel::WriteBehind> WriteBehindOf(HANDLE handle) {
    const std::lock_guard lock(kernel::win32::OpenedLock());
    const auto& opened = kernel::win32::Opened();
    const auto file = std::find_if(opened.begin(), opened.end(),
                                   [&](const OpenedFile& each) { return each.handle == handle; });
    return file == opened.end() ? nullptr : file->writeBehind;
}

HANDLE FailWithSharingViolation(HANDLE handle) {
    if (handle != INVALID_HANDLE_VALUE) {
        kernel::win32::CloseHandle(handle);
    }
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
    const std::lock_guard lock(kernel::win32::OpenedLock());
    // Checked before the open, which may empty the file.
    kernel::win32::FileIdentity identity;
    if (lpFileName != nullptr && kernel::win32::IdentityOf(lpFileName, identity) &&
        !SharingAllows(identity, dwDesiredAccess, dwShareMode, false)) {
        return FailWithSharingViolation(INVALID_HANDLE_VALUE);
    }
    const HANDLE handle = kernel::win32::OpenByName(lpFileName, dwDesiredAccess, dwShareMode,
                                                    dwCreationDisposition, dwFlagsAndAttributes);
    if (handle != INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();  // ERROR_ALREADY_EXISTS stays the caller's
        // A file that this handle alone may open, for writing only, empty: nothing can read
        // it while bytes wait in the buffer, and its size is the bytes accepted.
        std::shared_ptr<kernel::WriteBehind> writeBehind;
        std::uint32_t sizeLow = 0;
        std::uint32_t sizeHigh = 0;
        if ((dwDesiredAccess & GENERIC_WRITE) != 0 && (dwDesiredAccess & GENERIC_READ) == 0 &&
            dwShareMode == 0 && kernel::win32::GetFileType(handle) == FILE_TYPE_DISK &&
            kernel::win32::GetFileSize(handle, sizeLow, sizeHigh) && sizeLow == 0 &&
            sizeHigh == 0) {
            writeBehind = kernel::WriteBehindForFile(handle);
        }
        if (kernel::win32::IdentityOf(handle, identity)) {
            kernel::win32::Opened().push_back(
                {handle, identity, dwDesiredAccess, dwShareMode, false, writeBehind, nullptr});
        }
        SetLastError(error);
    }
    return handle;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    DWORD low = 0;
    DWORD high = 0;
    if (const auto writeBehind = WriteBehindOf(hFile)) {
        // The file holds reserved zeros beyond the bytes accepted.
        if (const DWORD error = writeBehind->Flush(); error != NO_ERROR) {
            SetLastError(error);
            return INVALID_FILE_SIZE;
        }
        low = static_cast<DWORD>(writeBehind->End());
        high = static_cast<DWORD>(writeBehind->End() >> 32);
    } else if (!kernel::win32::GetFileSize(hFile, low, high)) {
        return INVALID_FILE_SIZE;
    }
    return kernel::FileSizeAnswer(std::uint64_t{high} << 32 | low, lpFileSizeHigh);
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
    if (const auto writeBehind = WriteBehindOf(hFile)) {
        const DWORD error =
            writeBehind->Write(static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite);
        if (lpNumberOfBytesWritten != nullptr) {
            *lpNumberOfBytesWritten = error == NO_ERROR ? nNumberOfBytesToWrite : 0;
        }
        if (error != NO_ERROR) {
            SetLastError(error);
            return FALSE;
        }
        return TRUE;
    }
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
        if (count == 0) {
            SetLastError(kernel::kWriteWithoutProgress);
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
    std::optional<OpenedFile> held;
    {
        const std::lock_guard lock(kernel::win32::OpenedLock());
        auto& opened = kernel::win32::Opened();
        const auto file = std::find_if(opened.begin(), opened.end(), [&](const OpenedFile& each) {
            return each.handle == hObject;
        });
        if (file != opened.end()) {
            held = *file;
            opened.erase(file);
        }
    }
    // A document closed without its commit is forgotten, and the earlier file stays.
    if (held && held->replacement) {
        kernel::win32::AbandonReplacement(*held);
        return TRUE;
    }
    const auto writeBehind = held ? held->writeBehind : nullptr;
    // What waits in a write-behind buffer reaches the file here, and a failure is the close's.
    const DWORD error = writeBehind ? writeBehind->Close() : NO_ERROR;
    const bool closed = kernel::win32::CloseHandle(hObject);
    if (error != NO_ERROR) {
        SetLastError(error);
        return FALSE;
    }
    return closed ? TRUE : FALSE;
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
    const std::lock_guard lock(kernel::win32::OpenedLock());
    const HANDLE handle = kernel::win32::DuplicateStdHandle(nStdHandle);
    const DWORD access = nStdHandle == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE;
    kernel::win32::FileIdentity identity;
    if (handle != INVALID_HANDLE_VALUE && kernel::win32::GetFileType(handle) == FILE_TYPE_DISK &&
        kernel::win32::IdentityOf(handle, identity)) {
        if (!SharingAllows(identity, access, kStreamShareMode, true)) {
            return FailWithSharingViolation(handle);
        }
        kernel::win32::Opened().push_back(
            {handle, identity, access, kStreamShareMode, true, nullptr, nullptr});
    }
    if (handle != INVALID_HANDLE_VALUE) {
        SetLastError(NO_ERROR);
    }
    return handle;
}

namespace kernel {

bool SameDiskFile(HANDLE first, HANDLE second) {
    win32::FileIdentity one;
    win32::FileIdentity other;
    return win32::GetFileType(first) == FILE_TYPE_DISK &&
           win32::GetFileType(second) == FILE_TYPE_DISK && win32::IdentityOf(first, one) &&
           win32::IdentityOf(second, other) && one.SameFileAs(other);
}

}  // namespace kernel
