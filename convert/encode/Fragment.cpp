/*
 * Moves a fragment that outgrows its inline buffer to the heap, where it then stays.
 */
#include "convert/encode/Fragment.h"

namespace convert {

void Fragment::AppendToHeap(std::string_view bytes) {
    if (!m_onHeap) {
        // From here on m_heap holds the whole fragment and m_size no longer counts.
        m_heap.assign(m_inline, m_size);
        m_onHeap = true;
    }
    m_heap.append(bytes);
}

std::string_view Fragment::View() const {
    return m_onHeap ? std::string_view(m_heap) : std::string_view(m_inline, m_size);
}

}  // namespace convert
