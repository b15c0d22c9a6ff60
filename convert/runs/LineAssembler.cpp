#include "convert/runs/LineAssembler.h"

#include <algorithm>

#include "convert/read/ReadLog.h"

namespace convert {

namespace {

// A line longer than this is no sentence (the reader skips any of 1000 characters or more).
constexpr std::size_t kLongestLine = 4096;
// What the pending bytes may keep of their buffer between reads.
constexpr std::size_t kKeptCapacity = 256 * 1024;

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

void LineAssembler::Add(const char* bytes, std::size_t size) {
    const char* end = bytes + size;
    const auto last =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(bytes), IsLineEnd);
    if (last.base() == bytes) {
        Keep(bytes, size);
        return;
    }
    const char* lastEnd = last.base();
    Keep(bytes, static_cast<std::size_t>(lastEnd - bytes));
    Flush();
    Keep(lastEnd, static_cast<std::size_t>(end - lastEnd));
}

void LineAssembler::Restart() {
    m_pending.clear();
    m_dropping = false;
}

void LineAssembler::Keep(const char* bytes, std::size_t size) {
    if (m_dropping) {
        const char* lineEnd = std::find_if(bytes, bytes + size, IsLineEnd);
        if (lineEnd == bytes + size) {
            return;
        }
        m_dropping = false;
        size -= static_cast<std::size_t>(lineEnd - bytes);
        bytes = lineEnd;
    }
    m_pending.insert(m_pending.end(), bytes, bytes + size);
    // Only the tail after the last line end can grow without bound.
    const auto lastEnd = std::find_if(m_pending.rbegin(), m_pending.rend(), IsLineEnd);
    if (static_cast<std::size_t>(lastEnd - m_pending.rbegin()) > kLongestLine) {
        m_pending.erase(lastEnd.base(), m_pending.end());
        m_dropping = true;
    }
}

void LineAssembler::Flush() {
    if (m_pending.empty()) {
        return;
    }
    const std::size_t size = m_pending.size();
    m_pending.resize(size + kLogPadding, '\0');
    m_track.Read(m_pending.data(), static_cast<DWORD>(size));
    m_pending.clear();
    if (m_pending.capacity() > kKeptCapacity) {
        m_pending.shrink_to_fit();
    }
}

}  // namespace convert
