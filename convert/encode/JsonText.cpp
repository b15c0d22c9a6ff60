/*
 * Copies text in runs: bytes that stand as they are gather until one needs a change, then the run
 * and its replacement are appended in turn.
 */
#include "convert/encode/JsonText.h"

#include <cstdio>

#include "convert/encode/Utf8Text.h"

namespace convert {

void AppendJsonString(Fragment& out, std::string_view text) {
    out.Append("\"");
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.Append(text.substr(plainStart, i - plainStart));
        if (c == '"' || c == '\\') {
            out.Append(c == '"' ? "\\\"" : "\\\\");
            ++i;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out.Append(escaped);
            ++i;
        } else {
            i += AppendUtf8Character(out, text.substr(i));
        }
        // The next run begins past all that was taken.
        plainStart = i;
    }
    out.Append(text.substr(plainStart));
    out.Append("\"");
}

}  // namespace convert
