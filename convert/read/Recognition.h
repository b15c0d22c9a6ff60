#pragma once
// How the run recognises its sentences: the position report, and the GGA and RMC sentences of
// the talkers chosen (GP alone unless the command line asks for others), checksums read or not.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/base/RunCounts.h"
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
    // The two letters of the talker at `index`, as Index numbers it.
    static std::string Id(std::size_t index) {
        return {static_cast<char>('A' + index / 26), static_cast<char>('A' + index % 26)};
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
    // Position sentences only with a fix and a well-formed position (see HasValidFix).
    bool requireFix = false;
};

// One kind of sentence: which fields give what, by their index in the sentence (its tag is
// field 0), and what it needs. A field of -1 is one the kind does not have; a letter field of -1
// means the coordinate field is taken alone. This is the one place of the indexes.
struct SentenceKind {
    std::string_view tag;  // after the talker's two letters; none for the position report
    int minFields;
    int timeField = -1;       // hhmmss[.s...] of UTC
    int dateField = -1;       // ddmmyy
    int longitudeField = -1;  // -1: a sentence of data alone, with no position
    int longitudeLetterField = -1;
    int latitudeField = -1;
    int latitudeLetterField = -1;
    int heightField = -1;      // above sea level; -1: the height is "0"
    int statusField = -1;      // -1: no status to test; otherwise it must be exactly "A"
    int fixQualityField = -1;  // 1 to 8 is a fix, for HasValidFix; 0 may be a loss of fix
    int modeField = -1;        // a GNS's mode letters, one per system: all "N" is no fix
    int satellitesField = -1;
    int hdopField = -1;
    int vdopField = -1;
    int pdopField = -1;
    int fixTypeField = -1;  // a GSA's: 1 none, 2 2D, 3 3D
    int geoidField = -1;
    int dgpsAgeField = -1;
    int dgpsStationField = -1;
    int speedKnotsField = -1;
    int speedKmhField = -1;
    int courseField = -1;
    int magneticVariationField = -1;
    int magneticVariationLetterField = -1;
    int dayField = -1;  // a ZDA's date: day, month and four-digit year
    int monthField = -1;
    int yearField = -1;
    int latitudeErrorField = -1;  // a GST's 1-sigma errors, in metres
    int longitudeErrorField = -1;
    int altitudeErrorField = -1;
    // Which position of an epoch's sentences the fix takes: the lowest rank.
    int positionRank = 0;
    // A sentence of it without a position says the receiver has no fix.
    bool noPositionIsFixLoss = false;
    bool carriesChecksum = false;

    bool HasPosition() const { return longitudeField >= 0; }
    bool HasTime() const { return timeField >= 0; }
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
    .tag = "", .minFields = 6, .longitudeField = 4, .latitudeField = 3, .heightField = 5};
// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
inline constexpr SentenceKind kGga = {.tag = "GGA",
                                      .minFields = 10,
                                      .timeField = 1,
                                      .longitudeField = 4,
                                      .longitudeLetterField = 5,
                                      .latitudeField = 2,
                                      .latitudeLetterField = 3,
                                      .heightField = 9,
                                      .fixQualityField = 6,
                                      .satellitesField = 7,
                                      .hdopField = 8,
                                      .geoidField = 11,
                                      .dgpsAgeField = 13,
                                      .dgpsStationField = 14,
                                      .positionRank = 0,
                                      .noPositionIsFixLoss = true,
                                      .carriesChecksum = true};
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
inline constexpr SentenceKind kRmc = {.tag = "RMC",
                                      .minFields = 7,
                                      .timeField = 1,
                                      .dateField = 9,
                                      .longitudeField = 5,
                                      .longitudeLetterField = 6,
                                      .latitudeField = 3,
                                      .latitudeLetterField = 4,
                                      .statusField = 2,
                                      .speedKnotsField = 7,
                                      .courseField = 8,
                                      .magneticVariationField = 10,
                                      .magneticVariationLetterField = 11,
                                      .positionRank = 2,
                                      .carriesChecksum = true};
// $GPGNS,112257.00,3844.24011,N,00908.43828,W,AN,03,10.5,545.4,46.9,1.2,0031*57
inline constexpr SentenceKind kGns = {.tag = "GNS",
                                      .minFields = 10,
                                      .timeField = 1,
                                      .longitudeField = 4,
                                      .longitudeLetterField = 5,
                                      .latitudeField = 2,
                                      .latitudeLetterField = 3,
                                      .heightField = 9,
                                      .modeField = 6,
                                      .satellitesField = 7,
                                      .hdopField = 8,
                                      .geoidField = 10,
                                      .dgpsAgeField = 11,
                                      .dgpsStationField = 12,
                                      .positionRank = 1,
                                      .noPositionIsFixLoss = true,
                                      .carriesChecksum = true};
// $GPGLL,4916.45,N,12311.12,W,225444,A,*1D
inline constexpr SentenceKind kGll = {.tag = "GLL",
                                      .minFields = 7,
                                      .timeField = 5,
                                      .longitudeField = 3,
                                      .longitudeLetterField = 4,
                                      .latitudeField = 1,
                                      .latitudeLetterField = 2,
                                      .statusField = 6,
                                      .positionRank = 3,
                                      .carriesChecksum = true};
// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
inline constexpr SentenceKind kVtg = {.tag = "VTG",
                                      .minFields = 9,
                                      .speedKnotsField = 5,
                                      .speedKmhField = 7,
                                      .courseField = 1,
                                      .carriesChecksum = true};
// $GPVTG,054.7,034.4,005.5,010.2 (an older receiver's, without the letters)
inline constexpr SentenceKind kVtgWithoutLetters = {.tag = "VTG",
                                                    .minFields = 5,
                                                    .speedKnotsField = 3,
                                                    .speedKmhField = 4,
                                                    .courseField = 1,
                                                    .carriesChecksum = true};
// $GPZDA,201530.00,04,07,2002,00,00*60
inline constexpr SentenceKind kZda = {.tag = "ZDA",
                                      .minFields = 5,
                                      .timeField = 1,
                                      .dayField = 2,
                                      .monthField = 3,
                                      .yearField = 4,
                                      .carriesChecksum = true};
// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
inline constexpr SentenceKind kGsa = {.tag = "GSA",
                                      .minFields = 18,
                                      .hdopField = 16,
                                      .vdopField = 17,
                                      .pdopField = 15,
                                      .fixTypeField = 2,
                                      .carriesChecksum = true};
// $GPGST,172814.0,0.006,0.023,0.020,273.6,0.023,0.020,0.031*6A
inline constexpr SentenceKind kGst = {.tag = "GST",
                                      .minFields = 9,
                                      .timeField = 1,
                                      .latitudeErrorField = 6,
                                      .longitudeErrorField = 7,
                                      .altitudeErrorField = 8,
                                      .carriesChecksum = true};

// Every kind of NMEA sentence the run reads, in the order the help names them; a VTG without its
// letters is one layout of the VTG.
inline constexpr const SentenceKind* kNmeaKinds[] = {&kGga, &kRmc, &kGns, &kGll,
                                                     &kVtg, &kZda, &kGsa, &kGst};

// The layout of a sentence of `kind` of `fieldCount` fields before its checksum: a VTG of five
// fields is one without its letters.
inline const SentenceKind& LayoutOf(const SentenceKind& kind, int fieldCount) {
    return &kind == &kVtg && fieldCount == kVtgWithoutLetters.minFields ? kVtgWithoutLetters : kind;
}

inline constexpr char kPositionReportTag[] = "+WGPSPOS:2";

}  // namespace kinds

// A sentence tag's three letters as one number, to be compared at once.
constexpr std::uint32_t TagCode(const char* tag) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16;
}

// The kind of a sentence of the receiver's data, by its tag after the talker; nullptr for one
// the run does not read.
inline const SentenceKind* ReceiverDataKind(const char* line) {
    // Asked of every line of other sentences (GSV, say): one comparison each.
    switch (TagCode(line + 3)) {
        case TagCode(kinds::kGns.tag.data()):
            return &kinds::kGns;
        case TagCode(kinds::kGll.tag.data()):
            return &kinds::kGll;
        case TagCode(kinds::kVtg.tag.data()):
            return &kinds::kVtg;
        case TagCode(kinds::kZda.tag.data()):
            return &kinds::kZda;
        case TagCode(kinds::kGsa.tag.data()):
            return &kinds::kGsa;
        case TagCode(kinds::kGst.tag.data()):
            return &kinds::kGst;
        default:
            return nullptr;
    }
}

// What `line` (its `length` bytes, line end included) is: a GGA, RMC or position report, or with
// `receiverData` (the documents of fixes) also a sentence of the receiver's data. With checksums
// verified, a sentence whose checksum is missing or wrong is skipped, and counted in `counts` if
// its talker is chosen. Always inline: the run asks it of every line, and most are answered by
// their first bytes; left to itself the compiler calls it.
[[gnu::always_inline]] inline Recognition Recognise(const char* line, std::size_t length,
                                                    const SentenceChoice& choice, bool receiverData,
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
                               : receiverData                         ? ReceiverDataKind(line)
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

// True when the sentence split into `fields` says the receiver has no fix: a GGA of quality 0,
// a GNS whose mode letters are all "N".
bool SaysNoFix(const SentenceKind& kind, const SentenceFieldTable& fields);

// True when the sentence split into `fields` has a fix (a GGA's quality 1 to 8, a GNS's mode
// other than no fix) and a
// well-formed position: digits with at most one decimal point, minutes below 60, inside
// 90 degrees of latitude and 180 of longitude, and the hemisphere letters N/S and E/W.
bool HasValidFix(const SentenceKind& kind, const SentenceFieldTable& fields);

// The number, from 1, of the line of the `size` bytes of `data` that holds `offset`, as an
// editor counts it: lines end at "\n", or at "\r" in a log that has no "\n" at all (a lone
// "\r" inside a line of binary records is no line end there).
DWORD LineNumberAt(const char* data, std::size_t size, std::size_t offset);

}  // namespace convert
