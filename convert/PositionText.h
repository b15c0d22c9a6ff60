#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "convert/SentenceFieldTable.h"

namespace kml {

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
        m_size += std::strlen(m_text + m_size);
    }
    bool IsEmpty() const { return m_size == 0; }
    std::string_view View() const { return {m_text, m_size}; }

    // The height of a sentence without one, as a slot.
    static constexpr char kZero[SentenceFieldTable::kSlotSize] = "0";

private:
    // A slot's text is shorter than the slot, so the second slot always fits after the first.
    char m_text[2 * SentenceFieldTable::kSlotSize];
    std::size_t m_size = 0;
};

}  // namespace kml
