#pragma once
// How the run recognises its sentences: the position report, and the GGA and RMC sentences of
// the talkers chosen (GP alone unless the command line asks for others), checksums read or not.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "convert/RunCounts.h"
#include "convert/read/SentenceFieldTable.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// A set of NMEA talker ids: two capital letters, the first not P (proprietary sentences).
class TalkerSet {
public:
    static TalkerSet Gp();
    static TalkerSet Any();

    static bool IsTalker(char first, char second) {
        return first >= 'A' && first <= 'Z' && first != 'P' && second >= 'A' && second <= 'Z';
    }
    static std::size_t Index(char first, char second) {
        return static_cast<std::size_t>(first - 'A') * 26 + static_cast<std::size_t>(second - 'A');
    }

    void Add(char first, char second) { m_ids[Index(first, second)] = true; }
    bool Contains(std::size_t index) const { return m_ids[index]; }

private:
    std::array<bool, 26 * 26> m_ids{};
};

// What a run reads. The dialog always reads with the defaults.
struct SentenceChoice {
    TalkerSet talkers = TalkerSet::Gp();
    bool verifyChecksums = false;
    // GGA and RMC sentences only with a fix and a well-formed position (see HasValidFix).
    bool requireFix = false;
};

// One kind of position sentence: which fields give what, by their index in the sentence (its
// tag is field 0), and what it needs. A field of -1 is one the kind does not have; a letter
// field of -1 means the coordinate field is taken alone. This is the one place of the indexes.
struct SentenceKind {
    int minFields;
    int timeField = -1;  // hhmmss[.s...] of UTC
    int dateField = -1;  // ddmmyy
    int longitudeField;
    int longitudeLetterField = -1;
    int latitudeField;
    int latitudeLetterField = -1;
    int heightField = -1;      // above sea level; -1: the height is "0"
    int statusField = -1;      // -1: no status to test; otherwise it must be exactly "A"
    int fixQualityField = -1;  // 1 to 8 is a fix, for HasValidFix
    int satellitesField = -1;
    int hdopField = -1;
    bool carriesChecksum = false;
};

// What a line is to the run.
struct Recognition {
    const SentenceKind* kind = nullptr;  // nullptr: a line the run skips
    // A GGA or RMC sentence of a talker not chosen: not read, only counted when it would have
    // given a position.
    bool otherTalker = false;
};

// True when the line (line end and blanks before it excluded) ends in "*hh", the exclusive-or
// of every byte between its leading "$" and that "*", in hexadecimal digits of either case.
bool ChecksumMatches(const char* line, std::size_t length);

// The kinds that Recognise gives.
namespace kinds {

// +WGPSPOS:2,0,0,48.1173,11.5166,545 (a modem's report, in decimal degrees)
inline constexpr SentenceKind kPositionReport = {
    .minFields = 6, .longitudeField = 4, .latitudeField = 3, .heightField = 5};
// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
inline constexpr SentenceKind kGga = {.minFields = 10,
                                      .timeField = 1,
                                      .longitudeField = 4,
                                      .longitudeLetterField = 5,
                                      .latitudeField = 2,
                                      .latitudeLetterField = 3,
                                      .heightField = 9,
                                      .fixQualityField = 6,
                                      .satellitesField = 7,
                                      .hdopField = 8,
                                      .carriesChecksum = true};
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
inline constexpr SentenceKind kRmc = {.minFields = 7,
                                      .timeField = 1,
                                      .dateField = 9,
                                      .longitudeField = 5,
                                      .longitudeLetterField = 6,
                                      .latitudeField = 3,
                                      .latitudeLetterField = 4,
                                      .statusField = 2,
                                      .carriesChecksum = true};

inline constexpr char kPositionReportTag[] = "+WGPSPOS:2";

}  // namespace kinds

// What `line` (its `length` bytes, line end included) is. With checksums verified, a sentence
// whose checksum is missing or wrong is skipped, and counted in `counts` if its talker is
// chosen. Always inline: the run asks it of every line, and most are answered by their first
// bytes; left to itself the compiler calls it.
[[gnu::always_inline]] inline Recognition Recognise(const char* line, std::size_t length,
                                                    const SentenceChoice& choice,
                                                    RunCounts& counts) {
    if (length == 0) {
        return {};
    }
    if (line[0] == '+') {
        constexpr std::size_t tagLength = sizeof kinds::kPositionReportTag - 1;
        return length >= tagLength && std::memcmp(line, kinds::kPositionReportTag, tagLength) == 0
                   ? Recognition{&kinds::kPositionReport}
                   : Recognition{};
    }
    // Most lines of a log end here, and every line end of "\r\n".
    if (line[0] != '$' || length < 6 || !TalkerSet::IsTalker(line[1], line[2])) {
        return {};
    }
    const SentenceKind* kind = std::memcmp(line + 3, "GGA", 3) == 0   ? &kinds::kGga
                               : std::memcmp(line + 3, "RMC", 3) == 0 ? &kinds::kRmc
                                                                      : nullptr;
    if (kind == nullptr) {
        return {};
    }
    const bool chosen = choice.talkers.Contains(TalkerSet::Index(line[1], line[2]));
    if (choice.verifyChecksums && !ChecksumMatches(line, length)) {
        if (chosen) {
            counts.checksumSkips.Add(line);
        }
        return {};
    }
    return {kind, !chosen};
}

// True when the sentence split into `fields` has a fix (a GGA's quality 1 to 8) and a
// well-formed position: digits with at most one decimal point, minutes below 60, inside
// 90 degrees of latitude and 180 of longitude, and the hemisphere letters N/S and E/W.
bool HasValidFix(const SentenceKind& kind, const SentenceFieldTable& fields);

// The number, from 1, of the line of the `size` bytes of `data` that holds `offset`, as an
// editor counts it: lines end at "\n", or at "\r" in a log that has no "\n" at all (a lone
// "\r" inside a line of binary records is no line end there).
DWORD LineNumberAt(const char* data, std::size_t size, std::size_t offset);

}  // namespace convert
