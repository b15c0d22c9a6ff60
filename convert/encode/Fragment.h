#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/base/CopyBytes.h"

namespace convert {

// A document fragment being formed. Short fragments (every coordinate line) stay in the object
// itself; a long one (a long path or height) grows on the heap, so nothing is ever cut.
class Fragment {
public:
    Fragment() = default;
    Fragment(const Fragment&) = delete;
    Fragment& operator=(const Fragment&) = delete;

    void Append(std::string_view bytes) {
        if (!m_onHeap && m_size + bytes.size() <= kInline) {
            CopyBytes(m_inline + m_size, bytes.data(), bytes.size());
            m_size += bytes.size();
        } else {
            AppendToHeap(bytes);
        }
    }
    // Where `room` bytes may be written in place, straight after the fragment's bytes, or null
    // when they do not fit in the object; Grow(n) then takes the first n of them. Writing in
    // place spares a copy, whose wide loads of bytes just stored by narrow stores would wait.
    char* InlineRoom(std::size_t room) {
        return !m_onHeap && m_size + room <= kInline ? m_inline + m_size : nullptr;
    }
    void Grow(std::size_t size) { m_size += size; }
    std::string_view View() const;

private:
    void AppendToHeap(std::string_view bytes);

    static constexpr std::size_t kInline = 480;
    char m_inline[kInline];
    std::size_t m_size = 0;
    std::string m_heap;
    bool m_onHeap = false;
};

}  // namespace convert
