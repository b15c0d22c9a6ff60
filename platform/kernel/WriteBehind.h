#pragma once
// What a handle open for writing alone on a disk file does with the bytes that WriteFile
// accepts: it collects them and writes them in large blocks, having reserved their disk space
// before it accepted them, so that a full disk, a quota or a file-size limit fails the very
// WriteFile whose bytes cannot be stored, as a write straight to the file would. The policy
// (buffer, chunks, when to reserve and flush) is the same on both systems; each kernel half
// gives the system calls as a WriteBehind::File.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/kernel/WinTypes.h"

namespace kernel {

class WriteBehind {
public:
    // One system's calls on the open file. Offsets count from the file's start.
    class File {
    public:
        virtual ~File() = default;
        // Reserves disk space for every byte up to `end` (from `from`, where the last
        // reservation stopped): NO_ERROR, or the system's code, with nothing reserved beyond
        // `from` then. ERROR_DISK_FULL says that less might fit.
        virtual DWORD Reserve(std::uint64_t from, std::uint64_t end) = 0;
        // Writes all `size` bytes at `offset`: NO_ERROR or the system's code.
        virtual DWORD WriteAt(std::uint64_t offset, const char* data, std::size_t size) = 0;
        // The file ends at `end`, the offset after the last byte written, and holds no
        // reservation beyond it; the file position is `end`.
        virtual void GiveBack(std::uint64_t end, std::uint64_t reservedEnd) = 0;
    };

    // Writes from `offset` on; disk space is already reserved up to `reservedEnd`, and no byte
    // may lie at or beyond `sizeLimit` (the process's file-size limit).
    WriteBehind(std::unique_ptr<File> file, std::uint64_t offset, std::uint64_t reservedEnd,
                std::uint64_t sizeLimit);

    // Takes all `size` bytes, or none of them and gives the Win32 error code.
    DWORD Write(const char* data, std::size_t size);
    // Writes what is collected; before a read or a size query of the same handle.
    DWORD Flush();
    // Writes what is left and gives the unused reservation back: the file ends at exactly the
    // bytes written, its allocation too. The handle stays open.
    DWORD Close();
    // The offset after the last accepted byte.
    std::uint64_t End();

private:
    DWORD Reserve(std::uint64_t end);
    DWORD FlushLocked();

    // A mebibyte a write: each WriteFile has a cost of its own, a few requests to its server
    // under Wine, beyond the copy.
    static constexpr std::size_t kBufferSize = 1024 * 1024;
    static constexpr std::uint64_t kFirstChunk = std::uint64_t{1} << 20;
    static constexpr std::uint64_t kLargestChunk = std::uint64_t{64} << 20;

    std::mutex m_mutex;
    std::unique_ptr<File> m_file;
    std::uint64_t m_end;          // the offset after the last accepted byte
    std::uint64_t m_written;      // bytes before this offset are in the file
    std::uint64_t m_reservedEnd;  // disk space is reserved up to here
    std::uint64_t m_chunk = kFirstChunk;
    bool m_diskNearlyFull = false;  // a chunk did not fit: the chunks shrink from then on
    std::uint64_t m_sizeLimit;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_buffered = 0;
};

}  // namespace kernel
