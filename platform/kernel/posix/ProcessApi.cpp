/*
 * Answers questions about the running process and its standard streams with POSIX calls. Queries
 * that take a handle look its descriptor up in the open file table, and a handle not held there
 * gives -1, which ends as false or 0 columns. Text for the standard streams skips the table and
 * goes straight to descriptor 1 or 2.
 */
#include "platform/kernel/ProcessApi.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/posix/ErrnoMapping.h"
#include "platform/kernel/posix/OpenFileTable.h"

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (hModule != nullptr || lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // readlink adds no terminator, so one byte is kept back for it: with nSize 260, at most 259
    // are read.
    const ssize_t length = readlink("/proc/self/exe", lpFilename, nSize - 1);
    if (length < 0) {
        kernel::SetLastErrorFromErrno(errno, nullptr);
        return 0;
    }
    lpFilename[length] = '\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(length);
}

namespace kernel {

namespace {

int DescriptorOf(HANDLE handle) {
    const auto file = OpenFileTable::Instance().Find(handle);
    return file ? file->fd : -1;
}

}  // namespace

bool IsTerminalWithEscapes(HANDLE handle) {
    const int fd = DescriptorOf(handle);
    return fd >= 0 && isatty(fd) == 1;
}

bool WriteStandardText(DWORD which, std::string_view text) {
    const int fd = which == STD_OUTPUT_HANDLE ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // A pipe may take only part: after 3 of 10 bytes, the loop goes on with the remaining 7.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void HoldClosedStandardStreams() {
    // The upward order matters: with 0 and 1 both closed, 0 is filled first, so the next open
    // gives 1.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) < 0 && errno == EBADF) {
            // The lowest free descriptor: the closed stream's own.
            if (open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY) == stream) {
                OpenFileTable::Instance().MarkStandardStreamClosed(stream);
            }
        }
    }
}

void EndOnConsoleInterrupt() {}

unsigned TerminalColumns(HANDLE handle) {
    const int fd = DescriptorOf(handle);
    winsize size{};
    if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0) {
        return size.ws_col;
    }
    return 0;
}

}  // namespace kernel
