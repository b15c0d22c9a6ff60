#pragma once
// The fixes of a log: one for each epoch of its sentences, dated by the rules that hold at
// midnight. A fix is kept in 32 bytes, so that a document may hold all of a log's fixes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "convert/read/TrackDocument.h"

namespace convert {

struct Fix {
    static constexpr std::int32_t kNoDay = INT32_MIN;
    static constexpr std::uint32_t kNoTime = UINT32_MAX;

    double longitude = 0;  // decimal degrees
    double latitude = 0;
    std::uint32_t line = 0;               // where its first sentence's line begins in the log
    std::int32_t day = kNoDay;            // days since 1970-01-01
    std::uint32_t millisecond = kNoTime;  // of the day; a leap second's from 86,400,000
    std::uint16_t altitudeAt = 0;         // the altitude's text: its place in the line, its length
    std::uint8_t altitudeLength = 0;      // 0: no altitude, written as 0
    // A follow keeps no log: there the three fields above hold the fix's texts (PackedTexts).
    bool dated : 1 = false;         // the date came from the log
    bool lostBefore : 1 = false;    // the receiver lost its fix since the fix before
    bool segmentStart : 1 = false;  // the path's first fix, or the first after a split
    bool kept : 1 = false;          // marked by the simplification

    bool HasTime() const { return millisecond != kNoTime; }
    bool HasTimestamp() const { return HasTime() && day != kNoDay; }
    // Timestamps in order: a leap second comes before the next day's midnight.
    bool LaterThan(const Fix& other) const {
        return day != other.day ? day > other.day : millisecond > other.millisecond;
    }
};
static_assert(sizeof(Fix) <= 32);

// A plain decimal number: an optional sign, digits and at most one point.
bool IsPlainDecimal(std::string_view text);

// Field `index` of the sentence whose line begins at `line`, as the line holds it, or "" when
// it has none. The line is followed by a line end or by the log's padding.
std::string_view RawField(const char* line, int index);

// Turns the run's sentences into fixes. A run of consecutive sentences with the same time of
// day is one fix, with the position and altitude of its first GGA (or of its first RMC, with
// no altitude) and the date of an RMC in it. A sentence without a time, and every position
// report, is a fix by itself. Dates before `notBefore` are taken as a week rollover.
class PackedTexts;

class FixReader {
public:
    explicit FixReader(std::optional<std::int32_t> notBefore) : m_notBefore(notBefore) {}
    // A follow's reader, which keeps no log: each fix's texts are packed into `texts`, a GGA's
    // quality, satellites and HDOP only when `ggaTexts`.
    FixReader(std::optional<std::int32_t> notBefore, PackedTexts& texts, bool ggaTexts)
        : m_notBefore(notBefore), m_packed(&texts), m_ggaTexts(ggaTexts) {}

    // The log's bytes; its size bounds the fixes it can give, which are reserved as address
    // space only, so that the list is never copied as it grows.
    void Begin(const char* log, std::size_t size);
    void Add(const PositionSentence& sentence);
    // A sentence of the log that says the receiver has no fix: the next fix has lost it.
    void LoseFix() { m_fixLost = true; }
    // Every fix, in the log's order, dated by DateFixes.
    std::vector<Fix>& Fixes() { return m_fixes; }
    const std::vector<Fix>& Fixes() const { return m_fixes; }
    // Whether sentences of the last fix's time would still be taken into it.
    bool EpochOpen() const { return m_epochOpen; }
    // Whether the log gave a date of its own.
    bool LogHasDate() const { return m_logHasDate; }
    // The sentences whose position lies beyond 90 degrees of latitude or 180 of longitude,
    // which no document of fixes can hold: they give no fix.
    const SkipCount& Outside() const { return m_outside; }
    SkipCount& Outside() { return m_outside; }

private:
    void Start(const PositionSentence& sentence, double longitude, double latitude, Fix& fix) const;

    std::optional<std::int32_t> m_notBefore;
    PackedTexts* m_packed = nullptr;
    bool m_ggaTexts = false;
    const char* m_log = nullptr;
    std::vector<Fix> m_fixes;
    // The time of day of the open epoch, as its value (see TimeOfDayValue).
    char m_epochTime[SentenceFieldTable::kSlotSize] = {};
    std::size_t m_epochTimeLength = 0;
    bool m_epochOpen = false;
    bool m_epochHasGga = false;
    bool m_logHasDate = false;
    bool m_fixLost = false;
    SkipCount m_outside;
};

// Dates every fix that has a time of day and no date of its own: the day, of that of the
// previous fix with a timestamp and the days either side, that puts it nearest that fix (an
// exact 12 hours takes the later day); fixes before the first dated one the same way
// backwards. A log with no date at all is dated from `firstDate`, the date of its first timed
// fix, if given. `before`, when given, is the fix with a timestamp that came last before these
// (a follow dates only the fixes that came since).
void DateFixes(std::span<Fix> fixes, bool logHasDate, std::optional<std::int32_t> firstDate,
               const Fix* before = nullptr);

}  // namespace convert
