#pragma once
// Share modes between processes. Each handle on a regular file holds open-file-description
// locks on bytes far past any data, one for each thing it does (reads, writes) and each thing
// it denies (reading, writing); an open conflicts with another handle anywhere, in this
// process or another, whose locks deny what it would do or do what it would deny. The locks
// are advisory: they hold between our own programs, not against others.

#include "platform/kernel/WinTypes.h"

namespace kernel {

enum class ShareLockResult {
    Held,        // `lockFd` holds the handle's locks until it is closed
    Conflict,    // another handle's share mode or access is in the way
    Unavailable  // the file system has no such locks: only this process's handles are checked
};

// Takes the locks of `access` and `shareMode` for the file open at `fd`, and checks them
// against every other handle's. `lockFd` is the descriptor that holds them: `fd` itself, or a
// second descriptor for reading where `fd` cannot read (the locks are shared ones, which need
// a readable descriptor); -1 when nothing is held. Where no such copy can be had, `fd` holds
// exclusive locks instead: they refuse a few opens that share modes would allow, never one
// that they forbid.
ShareLockResult TakeShareLocks(int fd, bool fdReads, DWORD access, DWORD shareMode, int& lockFd);

}  // namespace kernel
