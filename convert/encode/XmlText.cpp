/*
 * Copies text in runs, broken where NeedsCare stops at a byte; AppendSpecial then writes what
 * stands for it and tells how far to move on.
 */
#include "convert/encode/XmlText.h"

#include "convert/encode/Utf8Text.h"

namespace convert {

namespace {

bool NeedsCare(unsigned char c) {
    return c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>';
}

// Appends the character at the start of `rest` (which needs care) and returns the bytes used.
std::size_t AppendSpecial(Fragment& out, std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    const auto c = static_cast<unsigned char>(rest[0]);
    if (c == '&') {
        out.Append("&amp;");
    } else if (c == '<') {
        out.Append("&lt;");
    } else if (c == '>') {
        // The two characters before are looked up in the whole text, as `rest` begins at the ">":
        // in "a]]>" it is at 3, and 1 and 2 are the brackets.
        out.Append(at >= 2 && text.substr(at - 2, 2) == "]]" ? "&gt;" : ">");
    } else if (c < 0x20) {
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows.
        out.Append(c == '\t' || c == '\n' || c == '\r' ? rest.substr(0, 1) : kReplacement);
    } else {
        return AppendUtf8Character(out, rest);
    }
    return 1;
}

}  // namespace

void AppendXmlText(Fragment& out, std::string_view text) {
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!NeedsCare(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        out.Append(text.substr(plainStart, i - plainStart));
        i += AppendSpecial(out, text, i);
        plainStart = i;
    }
    out.Append(text.substr(plainStart));
}

}  // namespace convert
