#pragma once
// Where a line's sentence stands, for the documents of fixes: loggers put their own text
// before a sentence (a time, Android's "NMEA,") and after its checksum (a time of their own).

#include <cstring>

#include "platform/kernel/WinTypes.h"

namespace convert {

// The sentence of the line at `start` (`length` bytes, its line end included): at the line's
// start, or at the first '$' after a space, tab, ',', ';', ':' or '|' that begins an address
// (five capital letters and a comma: "$GPGGA,"), to the line's end; a '$' of the prefix's own
// ("price $5") is none. Returns false for a line without one (nor a position report), and
// leaves both as they are.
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
        const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
        if (dollar[-1] != '\0' && std::strchr(" \t,;:|", dollar[-1]) != nullptr &&
            end - dollar >= 7 && capital(dollar[1]) && capital(dollar[2]) && capital(dollar[3]) &&
            capital(dollar[4]) && capital(dollar[5]) && dollar[6] == ',') {
            length = static_cast<DWORD>(end - dollar);
            start = dollar;
            return true;
        }
        p = dollar + 1;
    }
    return false;
}

// Where the sentence at `start` (`length` bytes to its line's end) ends: after the two hex digits
// of its checksum, where it has one, else at the line's end; and whether a logger's text (more
// than blanks) follows it on the line.
struct SentenceEnd {
    DWORD length;
    bool textAfter;
};

inline SentenceEnd EndAtChecksum(const char* start, DWORD length) {
    if (length == 0 || start[0] != '$') {
        return {length, false};
    }
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    const char* const end = start + length;
    const char* last = end;
    while (last > start &&
           (last[-1] == '\r' || last[-1] == '\n' || last[-1] == ' ' || last[-1] == '\t')) {
        --last;
    }
    // Most lines end in their checksum: look there first, then along the line.
    if (last - start >= 3 && last[-3] == '*' && hex(last[-2]) && hex(last[-1])) {
        return {static_cast<DWORD>(last - start), false};
    }
    const auto* star = static_cast<const char*>(std::memchr(start, '*', length));
    if (star != nullptr && end - star >= 3 && hex(star[1]) && hex(star[2])) {
        return {static_cast<DWORD>(star + 3 - start), true};
    }
    return {length, false};
}

}  // namespace convert
