#pragma once
// Where a run's documents go, and how their files are made.

#include <string>

#include "convert/runs/RunRequest.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// Where a run that writes no document (--stats alone) writes it: the system's null device.
#if defined(_WIN32)
inline constexpr const char* kNullDevice = "NUL";
#else
inline constexpr const char* kNullDevice = "/dev/null";
#endif

// How long a run waits for a viewer on Windows that holds the earlier document open.
inline constexpr DWORD kWaitForReaders = 2000;

// The document's file, as CreateDocumentFile makes it, a pipe's reader waited for; on Windows a
// viewer that holds the earlier document open blocks it, and that is tried again for up to
// kWaitForReaders.
HANDLE CreateDocumentFileWaiting(LPCSTR path);

// Where the document of `log` goes: the request's output, or the log's name and the kind's
// extension (standard output for standard input); the null device for a run that writes none.
std::string DocumentFileOf(const RunRequest& request, const std::string& log);

}  // namespace convert
