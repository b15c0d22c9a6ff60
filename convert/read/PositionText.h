#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/read/SentenceFieldTable.h"

namespace convert {

// A position text of the run: a slot of the field table, perhaps followed by another (a
// coordinate and its hemisphere letter). It keeps its own storage, room for two slots, so that
// an accepted sentence costs no allocation and the text outlives the table's next split.
class PositionText {
public:
    // `slot` is a whole slot of the table (or kZero): its kSlotSize bytes are copied at once.
    void Assign(const char* slot) {
        m_size = 0;
        Append(slot);
    }
    void Append(const char* slot) {
        std::memcpy(m_text + m_size, slot, SentenceFieldTable::kSlotSize);
        m_size += SlotLength(m_text + m_size);
    }
    bool IsEmpty() const { return m_size == 0; }
    std::string_view View() const { return {m_text, m_size}; }

    // The height of a sentence without one, as a slot.
    static constexpr char kZero[SentenceFieldTable::kSlotSize] = "0";

private:
    // The length of a slot's text copied to `text`, the first sixteen bytes tested at once: the
    // storage holds them, whatever the text's length.
    static std::size_t SlotLength(const char* text) {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        if (nuls != 0) {
            return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(nuls)));
        }
        return 16 + std::strlen(text + 16);
#else
        return std::strlen(text);
#endif
    }

    // A slot's text is shorter than the slot, so the second slot always fits after the first.
    char m_text[2 * SentenceFieldTable::kSlotSize];
    std::size_t m_size = 0;
};

}  // namespace convert
