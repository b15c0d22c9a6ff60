#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace convert {

// One value for a template placeholder: a text for "%s", a number for "%.11f".
struct FragmentValue {
    FragmentValue(std::string_view text) : text(text) {}              // NOLINT: implicit by design
    FragmentValue(double number) : isNumber(true), number(number) {}  // NOLINT

    bool isNumber = false;
    double number = 0.0;
    std::string_view text;
};

// A document fragment being formed. Short fragments (every coordinate line) stay in the object
// itself; a long one (a long path or height) grows on the heap, so nothing is ever cut.
class Fragment {
public:
    Fragment() = default;
    Fragment(const Fragment&) = delete;
    Fragment& operator=(const Fragment&) = delete;

    void Append(std::string_view bytes) {
        if (!m_onHeap && m_size + bytes.size() <= kInline) {
            std::memcpy(m_inline + m_size, bytes.data(), bytes.size());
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

// Fills the template's "%s" and "%.11f" placeholders from left to right. Texts are written as
// XML character data (see XmlText.h), numbers in fixed notation with eleven decimals.
void FormatFragment(Fragment& out, std::string_view tmpl,
                    std::initializer_list<FragmentValue> values);

// The coordinate line, one for each position: kCoordinate filled as FormatFragment fills it,
// without reading the template.
void FormatCoordinate(Fragment& out, double longitude, double latitude, std::string_view height);

// A track's coordinate line, kTrackCoordinate of the KML 2.2 templates, filled the same way;
// the altitude is a plain decimal number, which needs no escaping, and is written as it is.
void FormatTrackCoordinate(Fragment& out, double longitude, double latitude,
                           std::string_view altitude);

}  // namespace convert
