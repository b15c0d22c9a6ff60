#pragma once
// The kinds of sentence that gave a log's fixes their values, in the order they first did.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace convert {

class SentenceTags {
public:
    // Every sentence of data asks this: a tag already there costs a few comparisons.
    void Add(std::string_view tag) {
        if (tag.empty()) {
            return;
        }
        // The same kind gives the same text: its address first, its letters only then.
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_tags[i].data() == tag.data()) {
                return;
            }
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_tags[i] == tag) {
                return;
            }
        }
        if (m_count < m_tags.size()) {
            m_tags[m_count++] = tag;
        }
    }
    void Add(const SentenceTags& other) {
        for (std::size_t i = 0; i < other.m_count; ++i) {
            Add(other.m_tags[i]);
        }
    }
    void Clear() { m_count = 0; }
    // "RMC, VTG".
    std::string Text() const {
        std::string text;
        for (std::size_t i = 0; i < m_count; ++i) {
            text.append(i == 0 ? "" : ", ").append(m_tags[i]);
        }
        return text;
    }

private:
    // More than each kind of sentence read has a tag of its own.
    std::array<std::string_view, 16> m_tags{};
    std::size_t m_count = 0;
};

}  // namespace convert
