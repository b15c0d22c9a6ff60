#include "convert/Recognition.h"

#include <cstring>

namespace kml {

namespace {

constexpr SentenceKind kPositionReport = {6, 4, -1, 3, -1, 5, -1, false};
constexpr SentenceKind kGga = {10, 4, 5, 2, 3, 9, -1, true};
constexpr SentenceKind kRmc = {7, 5, 6, 3, 4, -1, 2, true};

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

const SentenceKind* Recognise(const char* line, std::size_t length, const SentenceChoice& choice,
                              RunCounts& counts) {
    if (length == 0) {
        return nullptr;
    }
    if (line[0] == '+') {
        constexpr std::size_t tagLength = sizeof kPositionReportTag - 1;
        return length >= tagLength && std::memcmp(line, kPositionReportTag, tagLength) == 0
                   ? &kPositionReport
                   : nullptr;
    }
    // Most lines of a log end here, and every line end of "\r\n".
    if (line[0] != '$' || length < 6 || !TalkerSet::IsTalker(line[1], line[2])) {
        return nullptr;
    }
    const SentenceKind* kind = std::memcmp(line + 3, "GGA", 3) == 0   ? &kGga
                               : std::memcmp(line + 3, "RMC", 3) == 0 ? &kRmc
                                                                      : nullptr;
    if (kind == nullptr) {
        return nullptr;
    }
    const std::size_t talker = TalkerSet::Index(line[1], line[2]);
    if (!choice.talkers.Contains(talker)) {
        ++counts.otherTalkerSentences[talker];
        return nullptr;
    }
    if (choice.verifyChecksums && !ChecksumMatches(line, length)) {
        if (counts.checksumSkipped++ == 0) {
            counts.firstChecksumSkip = line;
        }
        return nullptr;
    }
    return kind;
}

bool ChecksumMatches(const char* line, std::size_t length) {
    // The line end, and blanks that some receivers and loggers leave before it.
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n' ||
                          line[length - 1] == ' ' || line[length - 1] == '\t')) {
        --length;
    }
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
