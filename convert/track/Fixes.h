#pragma once
// The fixes of a log: one for each epoch of its sentences, dated by the rules that hold at
// midnight.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "convert/read/TrackDocument.h"
#include "convert/track/Fix.h"

namespace convert {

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
