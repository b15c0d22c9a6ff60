/*
 * Opens the document's file, trying again every 100 ms on Windows while a sharing violation blocks
 * it and time is left.
 */
#include "cli/CommandLineDlg.h"

#include <chrono>
#include <thread>

namespace cli {

HANDLE CreateDocumentFileWaiting(LPCSTR path) {
    HANDLE file = kernel::CreateDocumentFile(path, kernel::PipeReader::Wait);
#if defined(_WIN32)
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kWaitForReaders);
    // Any other error ends the waiting at once and leaves INVALID_HANDLE_VALUE to the caller.
    while (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION &&
           Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        file = kernel::CreateDocumentFile(path, kernel::PipeReader::Wait);
    }
#endif
    return file;
}

}  // namespace cli
