#include "platform/kernel/WriteBehind.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/kernel/WinError.h"

namespace kernel {

WriteBehind::WriteBehind(std::unique_ptr<File> file, std::uint64_t offset,
                         std::uint64_t reservedEnd, std::uint64_t sizeLimit)
    : m_file(std::move(file)),
      m_end(offset),
      m_written(offset),
      m_reservedEnd(reservedEnd),
      m_sizeLimit(sizeLimit),
      m_buffer(new char[kBufferSize]) {}

DWORD WriteBehind::Write(const char* data, std::size_t size) {
    std::lock_guard lock(m_mutex);
    // Compared by subtraction so that m_end + size cannot wrap; the first test keeps the
    // difference from going below zero.
    if (m_end > m_sizeLimit || size > m_sizeLimit - m_end) {
        return ERROR_FILE_TOO_LARGE;  // what a write would say at the limit
    }
    const std::uint64_t end = m_end + size;
    if (end > m_reservedEnd) {
        if (const DWORD error = Reserve(end); error != NO_ERROR) {
            return error;
        }
    }
    if (m_buffered + size > kBufferSize) {
        if (const DWORD error = FlushLocked(); error != NO_ERROR) {
            return error;
        }
    }
    // The buffer is empty here: the flush above ran, or size equals kBufferSize with nothing
    // collected. So m_written is the right offset for these bytes.
    if (size >= kBufferSize) {
        if (const DWORD error = m_file->WriteAt(m_written, data, size); error != NO_ERROR) {
            return error;
        }
        m_written = end;
    } else {
        std::memcpy(m_buffer.get() + m_buffered, data, size);
        m_buffered += size;
    }
    m_end = end;
    return NO_ERROR;
}

DWORD WriteBehind::Flush() {
    std::lock_guard lock(m_mutex);
    return FlushLocked();
}

DWORD WriteBehind::Close() {
    std::lock_guard lock(m_mutex);
    const DWORD error = FlushLocked();
    // Takes m_written, not m_end, which still counts the bytes of a failed flush.
    m_file->GiveBack(m_written, m_reservedEnd);
    m_reservedEnd = m_written;
    return error;
}

std::uint64_t WriteBehind::End() {
    std::lock_guard lock(m_mutex);
    return m_end;
}

// Reserves at least up to `end`: a chunk that grows with the file. On a disk too full for the
// chunk, the chunk halves until it fits or is exactly what is needed, and grows no more: a
// system that reserves by writing (zeros, where it keeps no allocation sizes) would otherwise
// fill the disk again at every write.
DWORD WriteBehind::Reserve(std::uint64_t end) {
    for (;;) {
        const std::uint64_t chunkEnd = m_end > std::numeric_limits<std::uint64_t>::max() - m_chunk
                                           ? end
                                           : std::max(end, std::min(m_end + m_chunk, m_sizeLimit));
        const DWORD error = m_file->Reserve(m_reservedEnd, chunkEnd);
        if (error == NO_ERROR) {
            m_reservedEnd = chunkEnd;
            if (!m_diskNearlyFull) {
                m_chunk = std::min(m_chunk * 2, kLargestChunk);
            }
            return NO_ERROR;
        }
        if (error != ERROR_DISK_FULL || chunkEnd == end) {
            return error;
        }
        m_diskNearlyFull = true;
        m_chunk /= 2;
    }
}

DWORD WriteBehind::FlushLocked() {
    const std::size_t buffered = m_buffered;
    // Cleared before the write, so a block that fails is not tried again.
    m_buffered = 0;
    if (buffered == 0) {
        return NO_ERROR;
    }
    const DWORD error = m_file->WriteAt(m_written, m_buffer.get(), buffered);
    if (error == NO_ERROR) {
        m_written += buffered;
    }
    return error;
}

}  // namespace kernel
