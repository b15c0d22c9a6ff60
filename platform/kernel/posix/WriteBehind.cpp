#include "platform/kernel/posix/WriteBehind.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/kernel/WinError.h"
#include "platform/kernel/posix/ErrnoMapping.h"

namespace kernel {

namespace {

off_t FileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<off_t>::max())) {
        return std::numeric_limits<off_t>::max();
    }
    return static_cast<off_t>(limit.rlim_cur);
}

}  // namespace

std::shared_ptr<WriteBehind> WriteBehind::ForFile(int fd) {
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (offset < 0) {
        return nullptr;
    }
    // A reservation of one byte tells whether the file system can reserve at all.
    off_t reservedEnd = offset;
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, 1) == 0) {
        reservedEnd = offset + 1;
    } else if (errno == EOPNOTSUPP) {
        return nullptr;
    }
    return std::shared_ptr<WriteBehind>(new WriteBehind(fd, offset, reservedEnd, FileSizeLimit()));
}

WriteBehind::WriteBehind(int fd, off_t offset, off_t reservedEnd, off_t sizeLimit)
    : m_fd(fd),
      m_end(offset),
      m_reservedEnd(reservedEnd),
      m_sizeLimit(sizeLimit),
      m_buffer(new char[kBufferSize]) {}

DWORD WriteBehind::Write(const char* data, std::size_t size) {
    std::lock_guard lock(m_mutex);
    if (m_end > m_sizeLimit || size > static_cast<std::size_t>(m_sizeLimit - m_end)) {
        return ERROR_FILE_TOO_LARGE;  // what write(2) would say at the limit, SIGXFSZ ignored
    }
    const off_t end = m_end + static_cast<off_t>(size);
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
    if (size >= kBufferSize) {
        if (const DWORD error = WriteOut(data, size); error != NO_ERROR) {
            return error;
        }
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
    struct stat st {};
    if (m_reservedEnd > m_end && fstat(m_fd, &st) == 0 && m_reservedEnd > st.st_size) {
        // The blocks reserved beyond the end are given back: tmpfs and others free them when
        // a hole is punched there (to a whole block past the reservation), ext4 ignores such
        // a hole and frees them when the file is cut to the length it has.
        const off_t holeEnd = (m_reservedEnd + kFirstChunk - 1) / kFirstChunk * kFirstChunk;
        (void)fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, st.st_size,
                        holeEnd - st.st_size);
        (void)ftruncate(m_fd, st.st_size);
    }
    m_reservedEnd = m_end;
    return error;
}

// Reserves at least up to `end`: a chunk that grows with the file, or, on a disk too full for
// the chunk, exactly what is needed.
DWORD WriteBehind::Reserve(off_t end) {
    const off_t chunkEnd = m_end > std::numeric_limits<off_t>::max() - m_chunk
                               ? end
                               : std::max(end, std::min(m_end + m_chunk, m_sizeLimit));
    for (const off_t target : {chunkEnd, end}) {
        if (fallocate(m_fd, FALLOC_FL_KEEP_SIZE, m_reservedEnd, target - m_reservedEnd) == 0) {
            m_reservedEnd = target;
            m_chunk = std::min(m_chunk * 2, kLargestChunk);
            return NO_ERROR;
        }
        if (errno != ENOSPC && errno != EDQUOT) {
            break;
        }
    }
    return Win32ErrorFromErrno(errno);
}

DWORD WriteBehind::WriteOut(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(m_fd, data + done, size - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Win32ErrorFromErrno(errno);
        }
        if (put == 0) {
            return ERROR_DISK_FULL;
        }
        done += static_cast<std::size_t>(put);
    }
    return NO_ERROR;
}

DWORD WriteBehind::FlushLocked() {
    const std::size_t buffered = m_buffered;
    m_buffered = 0;
    return buffered == 0 ? NO_ERROR : WriteOut(m_buffer.get(), buffered);
}

}  // namespace kernel
