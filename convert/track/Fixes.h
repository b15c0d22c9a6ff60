#pragma once
// The fixes of a log: one for each epoch of its sentences, dated by the rules that hold at
// midnight.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/read/SentenceSink.h"
#include "convert/track/Fix.h"
#include "convert/track/SentenceTags.h"

namespace convert {

// Turns the run's sentences into fixes. A run of consecutive timed sentences (GGA, RMC, GNS, GLL,
// ZDA, GST) with the same time of day is one epoch, and a fix when one of them has a position:
// the position and altitude of its first GGA, else its first GNS, else RMC, else GLL, and each
// other value from the first sentence of the epoch that carries it. A VTG or GSA joins the epoch
// of the timed sentence before it. The date is an RMC's, or else a ZDA's. A sentence with a
// position but without a time, and every position report, is a fix by itself. Dates before
// `notBefore` are taken as a week rollover.
class PackedTexts;

// What a receiver writes for one fix at the least, as a rule: a GGA sentence alone. A list of a
// log's fixes is reserved for that many (address space, which only the fixes it holds fill), so
// that it is not copied as it grows.
inline constexpr std::size_t kShortestFixBytes = 48;

class FixReader {
public:
    explicit FixReader(std::optional<std::int32_t> notBefore) : m_notBefore(notBefore) {}
    // A follow's reader, which keeps no log: each fix's altitude is packed into `texts`.
    FixReader(std::optional<std::int32_t> notBefore, PackedTexts& texts)
        : m_notBefore(notBefore), m_packed(&texts) {}

    // The log's bytes; its size bounds the fixes it can give, which are reserved as address
    // space only, so that the list is never copied as it grows.
    void Begin(const char* log, std::size_t size);
    void Add(const Sentence& sentence);
    // A sentence of the log that says the receiver has no fix: the next fix has lost it.
    void LoseFix() { m_fixLost = true; }
    // Dates the last fix from the date of the epoch without a position after it, where that is
    // the last one so far: at the log's end, as the next epoch would have done. A follow asks
    // it before each document; what comes later cannot date that fix otherwise.
    void DateFromLastEpoch();
    // Every fix, in the log's order, dated by DateFixes.
    std::vector<Fix>& Fixes() { return m_fixes; }
    const std::vector<Fix>& Fixes() const { return m_fixes; }
    // Whether sentences of the last fix's time would still be taken into it.
    bool EpochOpen() const { return m_epochOpen && m_epochHasFix; }
    // Whether the log gave a date of its own.
    bool LogHasDate() const { return m_logHasDate; }
    // The kinds of sentence that gave a fix a value, in the order they first did: "RMC, VTG".
    std::string DataFrom() const { return m_dataFrom.Text(); }
    // The epochs without a position (a ZDA's or GST's alone), which are no fix, and of them
    // those whose date dated the fixes beside them.
    DWORD PositionlessEpochs() const;
    DWORD DatingEpochs() const;
    // The sentences whose position lies beyond 90 degrees of latitude or 180 of longitude,
    // which no document of fixes can hold: they give no fix.
    const SkipCount& Outside() const { return m_outside; }
    SkipCount& Outside() { return m_outside; }
    // The values written that a fix cannot hold as written (TakeFixData).
    const SkipCount& Refused() const { return m_refused; }
    SkipCount& Refused() { return m_refused; }

private:
    void Start(const Sentence& sentence, double longitude, double latitude, Fix& fix) const;
    // The fix, or the epoch without a position yet, that the epoch's sentences go into.
    Fix& Current();
    void OpenEpoch(std::optional<std::uint32_t> time, std::string_view value);
    // An epoch without a position is no fix, but a date it had dates the fixes either side.
    void CloseEpoch();
    // Whether the epoch open now is one without a position that gave a date.
    bool LastEpochDates() const;
    void TakeDate(const Sentence& sentence, Fix& fix);
    void TakeData(const Sentence& sentence, FixData& data);

    std::optional<std::int32_t> m_notBefore;
    PackedTexts* m_packed = nullptr;
    const char* m_log = nullptr;
    std::vector<Fix> m_fixes;
    // The time of day of the open epoch, as its value (see TimeOfDayValue).
    char m_epochTime[SentenceFieldTable::kSlotSize] = {};
    std::size_t m_epochTimeLength = 0;
    bool m_epochOpen = false;
    bool m_epochHasFix = false;     // else its sentences so far are in m_pending
    bool m_epochClosed = false;     // counted by CloseEpoch
    int m_epochRank = 0;            // of the sentence whose position the fix has
    bool m_epochDateIsZda = false;  // an RMC's date of the same epoch takes its place
    std::uint32_t m_epochMillisecond = Fix::kNoTime;
    Fix m_pending;  // begun by the epoch's first sentence without a position
    bool m_pendingStarted = false;
    // The time of an epoch without a position that had a date, for the next fix.
    std::optional<Fix> m_anchor;
    SentenceTags m_dataFrom;
    SentenceTags m_pendingFrom;  // those that gave the epoch without a position its values
    DWORD m_positionless = 0;
    DWORD m_dating = 0;
    bool m_logHasDate = false;
    bool m_fixLost = false;
    SkipCount m_outside;
    SkipCount m_refused;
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
