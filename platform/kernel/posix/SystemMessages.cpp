/*
 * Turns system error codes into fixed English texts and hands them to the caller. FormatMessageA
 * looks the code up in a switch, then leaves the delivery into the buffer to GiveMessageText,
 * lending it malloc as the allocator. Memory obtained that way goes back through LocalFree, so the
 * two must keep to the same heap.
 */
#include "platform/kernel/SystemMessages.h"

#include <cstdlib>

#include "platform/kernel/LayerMessages.h"
#include "platform/kernel/MessageText.h"
#include "platform/kernel/WinError.h"

namespace {

// The text of a system error code without its line end, or nullptr for an unknown code.
const char* SystemMessageText(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return "The operation completed successfully.";
        case ERROR_INVALID_FUNCTION:
            return "Incorrect function.";
        case ERROR_FILE_NOT_FOUND:
            return "The system cannot find the file specified.";
        case ERROR_PATH_NOT_FOUND:
            return "The system cannot find the path specified.";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "The system cannot open the file.";
        case ERROR_ACCESS_DENIED:
            return "Access is denied.";
        case ERROR_INVALID_HANDLE:
            return "The handle is invalid.";
        case ERROR_NOT_ENOUGH_MEMORY:
            return "Not enough memory resources are available to process this command.";
        case ERROR_WRITE_PROTECT:
            return "The media is write protected.";
        case ERROR_NOT_READY:
            return "The device is not ready.";
        case ERROR_GEN_FAILURE:
            return "A device attached to the system is not functioning.";
        case ERROR_SHARING_VIOLATION:
            return "The process cannot access the file because it is being used by another "
                   "process.";
        case ERROR_FILE_EXISTS:
            return "The file exists.";
        case ERROR_INVALID_PARAMETER:
            return "The parameter is incorrect.";
        case ERROR_BROKEN_PIPE:
            return "The pipe has been ended.";
        case ERROR_INSUFFICIENT_BUFFER:
            return "The data area passed to a system call is too small.";
        case ERROR_DISK_FULL:
            return "There is not enough space on the disk.";
        case ERROR_PIPE_NOT_CONNECTED:
            return "No process is on the other end of the pipe.";
        case ERROR_BUSY:
            return "The requested resource is in use.";
        case ERROR_ALREADY_EXISTS:
            return "Cannot create a file when that file already exists.";
        case ERROR_FILENAME_EXCED_RANGE:
            return "The filename or extension is too long.";
        case ERROR_FILE_TOO_LARGE:
            return kernel::kFileTooLargeText;
        case ERROR_FILE_OVER_4_GB:
            return kernel::kFileOver4GbText;
        // The marks %1 and %2 get no values from the caller, since FormatMessageA ignores its
        // Arguments.
        case ERROR_MR_MID_NOT_FOUND:
            return "The system cannot find message text for message number 0x%1 in the message "
                   "file for %2.";
        case ERROR_IO_DEVICE:
            return "The request could not be performed because of an I/O device error.";
        case ERROR_CANT_RESOLVE_FILENAME:
            return "The name of the file cannot be resolved by the system.";
        default:
            // Null marks the code as unknown, which FormatMessageA reports as
            // ERROR_MR_MID_NOT_FOUND.
            return nullptr;
    }
}

}  // namespace

DWORD FormatMessageA(DWORD dwFlags, LPCVOID /*lpSource*/, DWORD dwMessageId, DWORD /*dwLanguageId*/,
                     LPSTR lpBuffer, DWORD nSize, va_list* /*Arguments*/) {
    // Without FORMAT_MESSAGE_FROM_SYSTEM the text stays null even for a listed code, so the call
    // fails just as it does for an unknown one.
    const char* text =
        (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 ? SystemMessageText(dwMessageId) : nullptr;
    if (text == nullptr || lpBuffer == nullptr) {
        // The missing text is judged first: an unknown code with a null buffer gives
        // ERROR_MR_MID_NOT_FOUND, and only a known code with a null buffer gives
        // ERROR_INVALID_PARAMETER.
        SetLastError(text == nullptr ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return 0;
    }
    return kernel::GiveMessageText(text, dwFlags, lpBuffer, nSize,
                                   [](std::size_t bytes) { return std::malloc(bytes); });
}

// Pairs with the malloc lent out above: changing one allocator means changing the other. A null
// hMem is harmless, as free ignores it, and the null result is how Windows reports success.
HLOCAL LocalFree(HLOCAL hMem) {
    std::free(hMem);
    return nullptr;
}
