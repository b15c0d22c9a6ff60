#pragma once
// A stream that its parent made non-blocking (some CI runners and Node's child processes do)
// has no data or no room yet: a transfer waits for it, as on a blocking stream.

#include <poll.h>

#include <cerrno>

namespace kernel {

// After a read or write on `fd` failed with `error`: true when the stream would have blocked
// and is now ready for `events` (POLLIN or POLLOUT), so that the transfer is tried again.
inline bool WaitIfItWouldBlock(int fd, int error, short events) {
    if (error != EAGAIN && error != EWOULDBLOCK) {
        return false;
    }
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace kernel
