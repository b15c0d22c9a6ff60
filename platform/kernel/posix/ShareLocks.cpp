#include "platform/kernel/posix/ShareLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>
#include <utility>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/ShareModes.h"

namespace kernel {

namespace {

// The lock bytes lie at the end of the largest file, where no data is.
constexpr off_t kFirstByte = std::numeric_limits<off_t>::max() - 4;
enum LockByte : off_t { kReads, kWrites, kDeniesRead, kDeniesWrite };

flock At(short type, LockByte byte) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kFirstByte + byte;
    lock.l_len = 1;
    return lock;
}

bool Take(int fd, LockByte byte) {
    flock lock = At(F_RDLCK, byte);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open file description holds a lock on `byte`.
bool HeldElsewhere(int fd, LockByte byte) {
    flock lock = At(F_WRLCK, byte);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

constexpr int kAttempts = 4;

// Gives up the locks held for the handle: all of them, by closing the copy made for them, or
// each, where the handle's own descriptor holds them.
void Release(int fd, int& lockFd) {
    if (lockFd != fd) {
        close(lockFd);
    } else {
        flock all = At(F_UNLCK, kReads);
        all.l_len = 4;
        fcntl(fd, F_OFD_SETLK, &all);
    }
    lockFd = -1;
}

// A second descriptor for reading the same file, through the process's own table of them.
int ReadableCopy(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

}  // namespace

ShareLockResult TakeShareLocks(int fd, bool fdReads, DWORD access, DWORD shareMode, int& lockFd) {
    const ShareClaim mine = ClaimOf(access, shareMode);
    const std::pair<bool, LockByte> own[] = {{mine.reads, kReads},
                                             {mine.writes, kWrites},
                                             {mine.deniesRead, kDeniesRead},
                                             {mine.deniesWrite, kDeniesWrite}};

    // Own locks first, then the look at the others': of two opens at the same moment at least
    // one sees the other. Both may see each other; each then lets go and tries again a moment
    // later, at moments of its own, so that one of them goes ahead.
    for (int attempt = 0;; ++attempt) {
        lockFd = fdReads ? fd : ReadableCopy(fd);
        if (lockFd < 0) {
            return ShareLockResult::Unavailable;
        }
        for (const auto& [wanted, byte] : own) {
            if (wanted && !Take(lockFd, byte)) {
                Release(fd, lockFd);  // EINVAL or ENOLCK: a file system without such locks
                return ShareLockResult::Unavailable;
            }
        }
        // What the other processes' handles claim, together.
        const ShareClaim others{HeldElsewhere(lockFd, kReads), HeldElsewhere(lockFd, kWrites),
                                HeldElsewhere(lockFd, kDeniesRead),
                                HeldElsewhere(lockFd, kDeniesWrite)};
        if (Compatible(mine, others)) {
            return ShareLockResult::Held;
        }
        Release(fd, lockFd);
        if (attempt == kAttempts - 1) {
            return ShareLockResult::Conflict;
        }
        const auto pid = static_cast<unsigned>(getpid());
        usleep(500 + (pid * 7919u + static_cast<unsigned>(attempt) * 104729u) % 2500);
    }
}

}  // namespace kernel
