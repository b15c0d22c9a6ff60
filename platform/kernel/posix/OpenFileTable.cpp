#include "platform/kernel/posix/OpenFileTable.h"

#include "platform/kernel/ShareModes.h"

namespace kernel {

OpenFileTable& OpenFileTable::Instance() {
    static OpenFileTable table;
    return table;
}

bool OpenFileTable::SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD shareMode) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [handle, held] : m_files) {
        if (held.device == device && held.inode == inode &&
            !kernel::SharingAllows(held.access, held.shareMode, access, shareMode)) {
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
