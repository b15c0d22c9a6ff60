#include "platform/kernel/posix/OpenFileTable.h"

#include "platform/kernel/FileApi.h"

namespace kernel {

namespace {

bool Conflicts(const OpenFile& held, DWORD access, DWORD shareMode) {
    const bool wantsRead = (access & GENERIC_READ) != 0;
    const bool wantsWrite = (access & GENERIC_WRITE) != 0;
    const bool heldReads = (held.access & GENERIC_READ) != 0;
    const bool heldWrites = (held.access & GENERIC_WRITE) != 0;
    return (wantsRead && (held.shareMode & FILE_SHARE_READ) == 0) ||
           (wantsWrite && (held.shareMode & FILE_SHARE_WRITE) == 0) ||
           (heldReads && (shareMode & FILE_SHARE_READ) == 0) ||
           (heldWrites && (shareMode & FILE_SHARE_WRITE) == 0);
}

}  // namespace

OpenFileTable& OpenFileTable::Instance() {
    static OpenFileTable table;
    return table;
}

bool OpenFileTable::SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD shareMode) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [handle, held] : m_files) {
        if (held.device == device && held.inode == inode && Conflicts(held, access, shareMode)) {
            return false;
        }
    }
    return true;
}

HANDLE OpenFileTable::Add(const OpenFile& file) {
    std::lock_guard lock(m_mutex);
    const UINT_PTR key = m_nextHandle;
    m_nextHandle += 4;  // handle values on Windows are multiples of four
    m_files.emplace(key, file);
    return reinterpret_cast<HANDLE>(key);
}

std::optional<OpenFile> OpenFileTable::Find(HANDLE handle) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_files.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == m_files.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<OpenFile> OpenFileTable::Remove(HANDLE handle) {
    std::lock_guard lock(m_mutex);
    const auto it = m_files.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == m_files.end()) {
        return std::nullopt;
    }
    OpenFile file = it->second;
    m_files.erase(it);
    return file;
}

}  // namespace kernel
