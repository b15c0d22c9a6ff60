#pragma once
// Where a line's sentence stands, for the documents of fixes: loggers put their own text
// before a sentence (a time, Android's "NMEA,") and after its checksum (a time of their own).

#include <cstring>

#include "platform/kernel/WinTypes.h"

namespace convert {

// The sentence of the line at `start` (`length` bytes, its line end included): at the line's
// start, or at the first '$' after a space, tab, ',', ';', ':' or '|', to the line's end.
// Returns false for a line without one (nor a position report), and leaves both as they are.
inline bool FindSentenceStart(const char*& start, DWORD& length) {
    if (length == 0 || start[0] == '$' || start[0] == '+') {
        return true;
    }
    const char* const end = start + length;
    for (const char* p = start + 1; p < end;) {
        const auto* dollar = static_cast<const char*>(std::memchr(p, '$', end - p));
        if (dollar == nullptr) {
            return false;
        }
        if (dollar[-1] != '\0' && std::strchr(" \t,;:|", dollar[-1]) != nullptr) {
            length = static_cast<DWORD>(end - dollar);
            start = dollar;
            return true;
        }
        p = dollar + 1;
    }
    return false;
}

// The length of the sentence at `start` (`length` bytes to its line's end) to the two hex
// digits of its checksum, where it has one; `length` otherwise.
inline DWORD EndAtChecksum(const char* start, DWORD length) {
    if (length == 0 || start[0] != '$') {
        return length;
    }
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    const char* const end = start + length;
    // Most lines end in their checksum: look there first, then along the line.
    const char* last = end;
    while (last > start &&
           (last[-1] == '\r' || last[-1] == '\n' || last[-1] == ' ' || last[-1] == '\t')) {
        --last;
    }
    const char* star = last - start >= 3 && last[-3] == '*' ? last - 3 : nullptr;
    if (star == nullptr) {
        star = static_cast<const char*>(std::memchr(start, '*', length));
    }
    return star != nullptr && end - star >= 3 && hex(star[1]) && hex(star[2])
               ? static_cast<DWORD>(star + 3 - start)
               : length;
}

}  // namespace convert
