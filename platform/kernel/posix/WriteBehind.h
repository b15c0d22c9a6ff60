#pragma once
// What a handle open for writing on a regular file does with the bytes that WriteFile accepts:
// it collects them and writes them in large blocks, having reserved their disk space before it
// accepted them, so that a full disk, a quota or a file-size limit fails the very WriteFile
// whose bytes cannot be stored, as a write straight to the file would.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/kernel/WinTypes.h"

namespace kernel {

class WriteBehind {
public:
    // For `fd`, from its file position on. Null where disk space cannot be reserved (a file
    // system without fallocate): such a handle writes through at once.
    static std::shared_ptr<WriteBehind> ForFile(int fd);

    // Takes all `size` bytes, or none of them and gives the Win32 error code.
    DWORD Write(const char* data, std::size_t size);
    // Writes what is collected; before a read or a size query of the same handle.
    DWORD Flush();
    // Writes what is left and gives the unused reservation back: the file ends at exactly the
    // bytes written, its allocation too. The descriptor stays open.
    DWORD Close();

private:
    WriteBehind(int fd, off_t offset, off_t reservedEnd, off_t sizeLimit);

    DWORD Reserve(off_t end);
    DWORD WriteOut(const char* data, std::size_t size);
    DWORD FlushLocked();

    static constexpr std::size_t kBufferSize = 256 * 1024;
    static constexpr off_t kFirstChunk = off_t{1} << 20;
    static constexpr off_t kLargestChunk = off_t{64} << 20;

    std::mutex m_mutex;
    int m_fd;
    off_t m_end;          // the file offset after the last accepted byte
    off_t m_reservedEnd;  // disk space is reserved up to here
    off_t m_chunk = kFirstChunk;
    off_t m_sizeLimit;  // the process's file-size limit (ulimit -f)
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_buffered = 0;
};

}  // namespace kernel
