#pragma once

#include "platform/kernel/FileApi.h"

namespace kernel {

// Closes a file handle on every way out of a scope, an exception's included.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { Close(); }

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

    // Hands the handle over, to a call that closes it.
    HANDLE Release() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }

    // FALSE, with the last error set, when the close fails: for a file being written, the
    // bytes that were still on their way to it are lost.
    BOOL Close() {
        if (!IsOpen()) {
            return TRUE;
        }
        const BOOL closed = CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

}  // namespace kernel
