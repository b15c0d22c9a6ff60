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

// A shared lock where the descriptor reads; where it only writes (no second descriptor for
// reading could be had), an exclusive one, which meets every other handle's lock on the byte.
enum class Taken { Yes, HeldElsewhere, NoLocks };

Taken Take(int fd, bool shared, LockByte byte) {
    flock lock = At(shared ? F_RDLCK : F_WRLCK, byte);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return Taken::Yes;
    }
    return errno == EAGAIN || errno == EACCES ? Taken::HeldElsewhere : Taken::NoLocks;
}

// True when another open file description holds a lock on `byte`, or when that cannot be
// told: an open is refused rather than let through unchecked.
bool HeldElsewhere(int fd, LockByte byte) {
    flock lock = At(F_WRLCK, byte);
    return fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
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

// A second descriptor for reading the same file, through the process's own table of them;
// none where /proc is not mounted, the file's mode lets us write but not read, or the
// descriptor limit is reached.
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
        const bool shared = lockFd >= 0;
        if (!shared) {
            lockFd = fd;
        }
        bool inTheWay = false;
        for (const auto& [wanted, byte] : own) {
            const Taken taken = wanted ? Take(lockFd, shared, byte) : Taken::Yes;
            if (taken == Taken::NoLocks) {
                Release(fd, lockFd);  // EINVAL or ENOLCK: a file system without such locks
                return ShareLockResult::Unavailable;
            }
            inTheWay = inTheWay || taken == Taken::HeldElsewhere;
        }
        // What the other processes' handles claim, together.
        const ShareClaim others{HeldElsewhere(lockFd, kReads), HeldElsewhere(lockFd, kWrites),
                                HeldElsewhere(lockFd, kDeniesRead),
                                HeldElsewhere(lockFd, kDeniesWrite)};
        if (!inTheWay && Compatible(mine, others)) {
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
