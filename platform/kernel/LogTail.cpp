/*
 * Keeps only the newest kBytes bytes of what was read, oldest first.
 */
#include "platform/kernel/LogTail.h"

#include <algorithm>

namespace kernel {

void LogTail::Append(const char* bytes, std::size_t size) {
    if (size >= kBytes) {
        m_bytes.assign(bytes + size - kBytes, bytes + size);
        return;
    }
    // With 4000 bytes held and 200 appended, 3896 stay and 104 go.
    const std::size_t keep = std::min(m_bytes.size(), kBytes - size);
    m_bytes.erase(m_bytes.begin(), m_bytes.end() - static_cast<std::ptrdiff_t>(keep));
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

}  // namespace kernel
