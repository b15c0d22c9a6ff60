#include "platform/kernel/posix/OpenFileTable.h"

#include "platform/kernel/ShareModes.h"

namespace kernel {

namespace {

// The handle this thread last wrote, as FindForWrite found it.
struct LastWritten {
    UINT_PTR handle = 0;
    std::uint64_t generation = 0;
    std::optional<OpenFile> file;
};
thread_local LastWritten lastWritten;

}  // namespace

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
    m_generation.fetch_add(1, std::memory_order_release);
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

const OpenFile* OpenFileTable::FindForWrite(HANDLE handle) const {
    const auto key = reinterpret_cast<UINT_PTR>(handle);
    // Read before the lookup: an add or remove beside it makes the next write look up again.
    // A remove that runs beside the check is as if it came after the lookup, as with Find.
    const std::uint64_t generation = m_generation.load(std::memory_order_acquire);
    if (!lastWritten.file || lastWritten.handle != key || lastWritten.generation != generation) {
        lastWritten = {key, generation, Find(handle)};
    }
    return lastWritten.file ? &*lastWritten.file : nullptr;
}

std::optional<OpenFile> OpenFileTable::Remove(HANDLE handle) {
    std::lock_guard lock(m_mutex);
    const auto key = reinterpret_cast<UINT_PTR>(handle);
    const auto it = m_files.find(key);
    if (it == m_files.end()) {
        return std::nullopt;
    }
    OpenFile file = it->second;
    m_files.erase(it);
    m_generation.fetch_add(1, std::memory_order_release);
    // The closing thread lets go of its copy at once: it holds the write-behind's buffer.
    if (lastWritten.handle == key) {
        lastWritten.file.reset();
    }
    return file;
}

}  // namespace kernel
