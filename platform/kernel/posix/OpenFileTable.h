#pragma once
// The handles this process holds, with what each was opened for, so that share modes can be
// checked by file identity before a new open changes anything (between processes, the
// handles' locks check them: ShareLocks.h).

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/kernel/WinTypes.h"
#include "platform/kernel/WriteBehind.h"

namespace kernel {

struct Replacement;  // DocumentFile.cpp: what a document's handle replaces at its commit

struct OpenFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    DWORD access = 0;
    DWORD shareMode = 0;
    std::shared_ptr<WriteBehind> writeBehind;  // null: writes go straight to the descriptor
    int lockFd = -1;  // holds the share locks between processes: fd, a copy of it, or none
    std::shared_ptr<Replacement> replacement;  // null: the handle writes the named file itself
};

class OpenFileTable {
public:
    static OpenFileTable& Instance();

    // True when an open of (device, inode) for `access` with `shareMode` is compatible with
    // every handle already held on that file.
    bool SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD shareMode) const;

    HANDLE Add(const OpenFile& file);
    std::optional<OpenFile> Find(HANDLE handle) const;
    // The same, for a write: this thread keeps the handle it last wrote, with the table's
    // generation then, and a write to it again takes no lock and copies nothing until a handle
    // is added or removed. Null for a handle that is not held. The file stays valid until this
    // thread's next call.
    const OpenFile* FindForWrite(HANDLE handle) const;
    std::optional<OpenFile> Remove(HANDLE handle);

    // Held while an open checks sharing and then truncates, so that nothing slips in between.
    std::mutex& OpenLock() { return m_openLock; }

    // The standard streams (0, 1, 2) that the process was started without.
    void MarkStandardStreamClosed(int stream) { m_closedStreams[stream] = true; }
    bool StandardStreamWasClosed(int stream) const { return m_closedStreams[stream]; }

private:
    mutable std::mutex m_mutex;
    // Counts the adds and removes, under m_mutex; read without it by FindForWrite.
    std::atomic<std::uint64_t> m_generation{0};
    std::mutex m_openLock;
    std::unordered_map<UINT_PTR, OpenFile> m_files;
    UINT_PTR m_nextHandle = 0x100;
    std::array<bool, 3> m_closedStreams{};
};

}  // namespace kernel
