/*
 * Decides which lines of a log are position sentences and whether their fields hold a usable fix.
 * Recognise works on the raw line, before any splitting, and returns a pointer to one of the
 * static sentence kinds; HasValidFix then uses that kind's field indices to test the split fields.
 * Skipped sentences are noted by where their line begins, and LineNumberAt can turn such an offset
 * into a line number.
 */
#include "convert/Recognition.h"

#include <cstring>

namespace kml {

namespace {

// An index of -1 marks a field that the kind lacks, which HasValidFix tests before using it. Field
// 0 is the tag, so GGA has its latitude in 2 and its fix quality in 6.
constexpr SentenceKind kPositionReport = {6, 4, -1, 3, -1, 5, -1, -1, false};
constexpr SentenceKind kGga = {10, 4, 5, 2, 3, 9, -1, 6, true};
constexpr SentenceKind kRmc = {7, 5, 6, 3, 4, -1, 2, -1, true};

constexpr char kPositionReportTag[] = "+WGPSPOS:2";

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
            if (IsTalker(first, second)) {
                set.Add(first, second);
            }
        }
    }
    return set;
}

// An empty result means the line is no usable position sentence. A valid sentence of a talker not
// chosen still returns its kind, with the second member true, so the caller can tell the two
// apart.
Recognition Recognise(const char* line, std::size_t length, const SentenceChoice& choice,
                      RunCounts& counts) {
    if (length == 0) {
        return {};
    }
    if (line[0] == '+') {
        constexpr std::size_t tagLength = sizeof kPositionReportTag - 1;
        // The length is tested first, so that memcmp stays within a short line. Neither talker nor
        // checksum applies to this kind.
        return length >= tagLength && std::memcmp(line, kPositionReportTag, tagLength) == 0
                   ? Recognition{&kPositionReport}
                   : Recognition{};
    }
    // Most lines of a log end here, and every line end of "\r\n".
    if (line[0] != '$' || length < 6 || !TalkerSet::IsTalker(line[1], line[2])) {
        return {};
    }
    const SentenceKind* kind = std::memcmp(line + 3, "GGA", 3) == 0   ? &kGga
                               : std::memcmp(line + 3, "RMC", 3) == 0 ? &kRmc
                                                                      : nullptr;
    if (kind == nullptr) {
        return {};
    }
    // Worked out before the checksum test, because a bad checksum counts as a skip only for a
    // chosen talker.
    const bool chosen = choice.talkers.Contains(TalkerSet::Index(line[1], line[2]));
    if (choice.verifyChecksums && !ChecksumMatches(line, length)) {
        if (chosen) {
            counts.checksumSkips.Add(line);
        }
        return {};
    }
    return {kind, !chosen};
}

namespace {

// The digits, with at most one decimal point, of a coordinate of at most `maxDegrees`
// degrees written as degrees and minutes (ddmm.mmm, dddmm.mmm).
bool IsDegreesAndMinutes(const char* text, int maxDegrees) {
    const char* point = nullptr;
    const char* p = text;
    for (; *p != '\0'; ++p) {
        if (*p == '.' && point == nullptr) {
            point = p;
        } else if (*p < '0' || *p > '9') {
            return false;
        }
    }
    const char* integerEnd = point != nullptr ? point : p;
    // Refuses "" and "." but lets ".5" through, as half a minute.
    if (integerEnd == text && (point == nullptr || point[1] == '\0')) {
        return false;  // no digit at all
    }
    // The two digits before the point are the whole minutes; those before them the degrees.
    const char* minutes = integerEnd - text > 2 ? integerEnd - 2 : text;
    // "4807.038" gives 48 degrees and 07 minutes; with two digits or fewer before the point, all
    // are minutes and the degrees stay 0.
    long degrees = 0;
    for (const char* d = text; d < minutes; ++d) {
        degrees = degrees * 10 + (*d - '0');
        // Tested at each digit, so a long run of digits cannot overflow the sum.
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
    // Matters only at the limit: with 90 degrees, "9000.000" passes and "9000.001" does not.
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

bool HasValidFix(const SentenceKind& kind, const SentenceFieldTable& fields) {
    if (kind.latitudeLetterField < 0) {
        return true;  // a position report: no fix quality, and its own coordinate forms
    }
    const auto field = [&fields](int i) { return fields.slot[i]; };
    if (kind.fixQualityField >= 0) {
        const char* quality = field(kind.fixQualityField);
        // One digit from 1 to 8: an empty field, "0" and "10" all fail.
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
    // What remains must end in "*" and two hex digits.
    if (length < 4 || line[0] != '$' || line[length - 3] != '*') {
        return false;
    }
    const int high = HexDigit(line[length - 2]);
    const int low = HexDigit(line[length - 1]);
    if (high < 0 || low < 0) {
        return false;
    }
    // XOR of the bytes between "$" and "*", both left out: "$AB*03" matches, as 0x41 ^ 0x42 is
    // 0x03. The cast keeps bytes above 0x7F from being sign-extended.
    unsigned sum = 0;
    for (std::size_t i = 1; i < length - 3; ++i) {
        sum ^= static_cast<unsigned char>(line[i]);
    }
    return sum == static_cast<unsigned>(high * 16 + low);
}

DWORD LineNumberAt(const char* data, std::size_t size, std::size_t offset) {
    const char lineEnd = std::memchr(data, '\n', size) != nullptr ? '\n' : '\r';
    DWORD number = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        number += data[i] == lineEnd ? 1 : 0;
    }
    return number;
}

}  // namespace kml
