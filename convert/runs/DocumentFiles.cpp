/*
 * Chooses the path of a log's document and creates the file there, on Windows retrying for a while
 * when another program holds it open.
 */
#include "convert/runs/DocumentFiles.h"

#include <chrono>
#include <thread>

#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"

namespace convert {

HANDLE CreateDocumentFileWaiting(LPCSTR path) {
    HANDLE file = kernel::CreateDocumentFile(path, kernel::PipeReader::Wait);
#if defined(_WIN32)
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kWaitForReaders);
    // Only a sharing violation is worth another try; other errors end the loop at once, with the
    // invalid handle returned to the caller.
    while (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION &&
           Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        file = kernel::CreateDocumentFile(path, kernel::PipeReader::Wait);
    }
#endif
    return file;
}

std::string DocumentFileOf(const RunRequest& request, const std::string& log) {
    // Discarding comes first, so it overrides even an output named in the request.
    if (request.document.discard) {
        return kNullDevice;
    }
    return request.output.value_or(log == kStandardStream
                                       ? kStandardStream
                                       : log + std::string(request.document.Kind().extension));
}

}  // namespace convert
