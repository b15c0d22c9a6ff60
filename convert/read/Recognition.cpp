/*
 * Judges sentences and lines for the reader of a log: whether a split sentence reports a usable
 * fix, whether a raw line agrees with its checksum, and on which line an offset falls. The fix
 * tests read the slots of the field table through the indexes in SentenceKind, where a negative
 * index means the kind has no such field, so the sentence must have been split first. HasValidFix
 * builds on SaysNoFix and then checks the form of the coordinates.
 */
#include "convert/read/Recognition.h"

#include <cstring>

namespace convert {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

TalkerSet TalkerSet::Gp() {
    TalkerSet set;
    set.Add('G', 'P');
    return set;
}

TalkerSet TalkerSet::Any() {
    TalkerSet set;
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) {
            // All 676 pairs of capital letters are tried, and IsTalker decides which enter the
            // set.
            if (IsTalker(first, second)) {
                set.Add(first, second);
            }
        }
    }
    return set;
}

namespace {

// The digits, with at most one decimal point, of a coordinate of at most `maxDegrees`
// degrees written as degrees and minutes (ddmm.mmm, dddmm.mmm).
bool IsDegreesAndMinutes(const char* text, int maxDegrees) {
    const char* point = nullptr;
    const char* p = text;
    for (; *p != '\0'; ++p) {
        // A second point falls through to the digit test and is refused there.
        if (*p == '.' && point == nullptr) {
            point = p;
        } else if (*p < '0' || *p > '9') {
            return false;
        }
    }
    const char* integerEnd = point != nullptr ? point : p;
    if (integerEnd == text && (point == nullptr || point[1] == '\0')) {
        return false;  // no digit at all
    }
    // The two digits before the point are the whole minutes; those before them the degrees.
    const char* minutes = integerEnd - text > 2 ? integerEnd - 2 : text;
    long degrees = 0;
    for (const char* d = text; d < minutes; ++d) {
        degrees = degrees * 10 + (*d - '0');
        // Testing after every digit also keeps a long run of digits from overflowing.
        if (degrees > maxDegrees) {
            return false;
        }
    }
    int wholeMinutes = 0;
    for (const char* d = minutes; d < integerEnd; ++d) {
        wholeMinutes = wholeMinutes * 10 + (*d - '0');
    }
    if (wholeMinutes >= 60) {
        return false;
    }
    bool fraction = false;
    if (point != nullptr) {
        for (const char* d = point + 1; *d != '\0'; ++d) {
            fraction = fraction || *d != '0';
        }
    }
    // Exactly the limit, and not a minute more.
    return degrees < maxDegrees || (wholeMinutes == 0 && !fraction);
}

bool IsOneOf(const char* letter, char a, char b) {
    return (letter[0] == a || letter[0] == b) && letter[1] == '\0';
}

}  // namespace

bool SaysNoFix(const SentenceKind& kind, const SentenceFieldTable& fields) {
    if (kind.fixQualityField >= 0) {
        return std::strcmp(fields.slot[kind.fixQualityField], "0") == 0;
    }
    if (kind.modeField >= 0) {
        const char* mode = fields.slot[kind.modeField];
        // True when the mode is nothing but N's, an empty one included: "NN" says no fix, "AN"
        // does not.
        return mode[std::strspn(mode, "N")] == '\0';
    }
    return false;
}

bool HasValidFix(const SentenceKind& kind, const SentenceFieldTable& fields) {
    if (kind.latitudeLetterField < 0) {
        return true;  // a position report: no fix quality, and its own coordinate forms
    }
    // For a kind with a mode but no quality field, this is the only test of the fix itself; the
    // rest looks at the coordinates.
    if (SaysNoFix(kind, fields)) {
        return false;
    }
    const auto field = [&fields](int i) { return fields.slot[i]; };
    if (kind.fixQualityField >= 0) {
        const char* quality = field(kind.fixQualityField);
        if (quality[0] < '1' || quality[0] > '8' || quality[1] != '\0') {
            return false;
        }
    }
    return IsDegreesAndMinutes(field(kind.latitudeField), 90) &&
           IsDegreesAndMinutes(field(kind.longitudeField), 180) &&
           IsOneOf(field(kind.latitudeLetterField), 'N', 'S') &&
           IsOneOf(field(kind.longitudeLetterField), 'E', 'W');
}

bool ChecksumMatches(const char* line, std::size_t length) {
    // The line end, and blanks that some receivers and loggers leave before it.
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n' ||
                          line[length - 1] == ' ' || line[length - 1] == '\t')) {
        --length;
    }
    // The length test keeps length - 3 from wrapping below zero.
    if (length < 4 || line[0] != '$' || line[length - 3] != '*') {
        return false;
    }
    const int high = HexDigit(line[length - 2]);
    const int low = HexDigit(line[length - 1]);
    if (high < 0 || low < 0) {
        return false;
    }
    unsigned sum = 0;
    for (std::size_t i = 1; i < length - 3; ++i) {
        // The sum covers what lies between "$" and "*": "$A*41" gives 0x41, which is 4 * 16 + 1.
        // The cast keeps bytes above 0x7F from setting the upper bits of the sum.
        sum ^= static_cast<unsigned char>(line[i]);
    }
    return sum == static_cast<unsigned>(high * 16 + low);
}

DWORD LineNumberAt(const char* data, std::size_t size, std::size_t offset) {
    // One kind of line end is chosen for the whole log, so "\r\n" counts once, and "\r" counts
    // only in a log without any "\n". The offset must not exceed the size.
    const char lineEnd = std::memchr(data, '\n', size) != nullptr ? '\n' : '\r';
    DWORD number = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        number += data[i] == lineEnd ? 1 : 0;
    }
    return number;
}

}  // namespace convert
