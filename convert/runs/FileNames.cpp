/*
 * Makes a file name fit to show in a message by replacing its control characters with backslash
 * escapes.
 */
#include "convert/runs/FileNames.h"

#include <cstdio>

namespace convert {

std::string EscapedName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up, as in UTF-8 names, would be negative and fail
        // the test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        switch (c) {
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            default: {
                // Four characters and a NUL at most: 0x7F becomes \177.
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", byte);
                shown += octal;
            }
        }
    }
    return shown;
}

}  // namespace convert
