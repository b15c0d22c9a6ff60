#include "cli/BatchLogs.h"

#include <deque>

#include "cli/Options.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace cli {

namespace {

// A handle that names the file at `path` without reading or writing it, so that it meets no
// share mode; INVALID_HANDLE_VALUE where there is no such file.
HANDLE Look(const std::string& path) {
    return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::vector<std::string> LogsWrittenOver(const std::vector<std::string>& logs,
                                         const std::vector<std::string>& kmlFiles) {
    std::vector<std::string> writtenOver(kmlFiles.size());
    if (logs.size() < 2) {
        return writtenOver;
    }
    // Standard input and output are no files of the batch's naming.
    const auto look = [](const std::string& path) {
        return path == kStandardStream ? INVALID_HANDLE_VALUE : Look(path);
    };
    std::deque<kernel::ScopedHandle> logHandles;
    for (const std::string& log : logs) {
        logHandles.emplace_back(look(log));
    }
    for (std::size_t i = 0; i < kmlFiles.size(); ++i) {
        const kernel::ScopedHandle kml(look(kmlFiles[i]));
        for (std::size_t j = 0; kml.IsOpen() && j < logs.size(); ++j) {
            if (j != i && logHandles[j].IsOpen() &&
                kernel::SameDiskFile(kml.Get(), logHandles[j].Get())) {
                writtenOver[i] = logs[j];
                break;
            }
        }
    }
    return writtenOver;
}

}  // namespace cli
