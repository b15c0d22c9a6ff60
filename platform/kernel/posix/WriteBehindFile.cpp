#include "platform/kernel/posix/WriteBehindFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/kernel/TransferRules.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/posix/ErrnoMapping.h"
#include "platform/kernel/posix/WaitForStream.h"

namespace kernel {

namespace {

std::uint64_t FileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<off_t>::max())) {
        return std::numeric_limits<off_t>::max();
    }
    return limit.rlim_cur;
}

// Writes all `size` bytes through `write(from, count, done)`, a call of write(2)'s kind: again
// where it was interrupted or took part of them, ERROR_DISK_FULL where it takes nothing.
template <typename Write>
DWORD WriteAll(const char* data, std::size_t size, Write write) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(data + done, size - done, done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Win32ErrorFromErrno(errno);
        }
        if (put == 0) {
            return kWriteWithoutProgress;
        }
        done += static_cast<std::size_t>(put);
    }
    return NO_ERROR;
}

class DescriptorFile final : public WriteBehind::File {
public:
    explicit DescriptorFile(int fd) : m_fd(fd) {}

    DWORD Reserve(std::uint64_t from, std::uint64_t end) override {
        if (fallocate(m_fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                      static_cast<off_t>(end - from)) == 0) {
            return NO_ERROR;
        }
        return Win32ErrorFromErrno(errno);  // ENOSPC and EDQUOT are ERROR_DISK_FULL
    }

    DWORD WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        return WriteAll(data, size, [&](const char* from, std::size_t count, std::size_t done) {
            return pwrite(m_fd, from, count, static_cast<off_t>(offset + done));
        });
    }

    void GiveBack(std::uint64_t end, std::uint64_t reservedEnd) override {
        (void)lseek(m_fd, static_cast<off_t>(end), SEEK_SET);
        struct stat st {};
        if (reservedEnd <= end || fstat(m_fd, &st) != 0 ||
            static_cast<std::uint64_t>(st.st_size) >= reservedEnd) {
            return;
        }
        // The blocks reserved beyond the end are given back: tmpfs and others free them when
        // a hole is punched there (to a whole block past the reservation), ext4 ignores such
        // a hole and frees them when the file is cut to the length it has.
        constexpr off_t kBlock = off_t{1} << 20;
        const off_t holeEnd = (static_cast<off_t>(reservedEnd) + kBlock - 1) / kBlock * kBlock;
        (void)fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, st.st_size,
                        holeEnd - st.st_size);
        (void)ftruncate(m_fd, st.st_size);
    }

private:
    int m_fd;
};

class StreamFile final : public WriteBehind::File {
public:
    explicit StreamFile(int fd) : m_fd(fd) {}

    DWORD Reserve(std::uint64_t /*from*/, std::uint64_t /*end*/) override { return NO_ERROR; }

    DWORD WriteAt(std::uint64_t /*offset*/, const char* data, std::size_t size) override {
        return WriteAll(data, size, [&](const char* from, std::size_t count, std::size_t) {
            const ssize_t put = write(m_fd, from, count);
            if (put < 0 && WaitIfItWouldBlock(m_fd, errno, POLLOUT)) {
                errno = EINTR;  // ready now: the loop writes again
            }
            return put;
        });
    }

    void GiveBack(std::uint64_t /*end*/, std::uint64_t /*reservedEnd*/) override {}

private:
    int m_fd;
};

}  // namespace

std::shared_ptr<WriteBehind> WriteBehindForStream(int fd) {
    return std::make_shared<WriteBehind>(std::make_unique<StreamFile>(fd), 0,
                                         std::numeric_limits<std::uint64_t>::max(),
                                         std::numeric_limits<std::uint64_t>::max());
}

std::shared_ptr<WriteBehind> WriteBehindForFile(int fd) {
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
    return std::make_shared<WriteBehind>(std::make_unique<DescriptorFile>(fd),
                                         static_cast<std::uint64_t>(offset),
                                         static_cast<std::uint64_t>(reservedEnd), FileSizeLimit());
}

}  // namespace kernel
