/*
 * Turns sentences into fixes, then gives the fixes their days. Add gathers sentences with the same
 * time into an epoch: values that come before its position wait in m_pending, and the first
 * position makes the fix that takes them over. A sentence of another time closes the epoch, and
 * one that had a date but no position passes its day to the fixes on either side. Line offsets
 * count from the log given to Begin, so it comes before Add unless the texts are packed. DateFixes
 * works on the finished list and fills in days still missing.
 */
#include "convert/track/Fixes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>

#include "convert/base/CopyBytes.h"
#include "convert/read/LineFields.h"
#include "convert/read/NmeaTime.h"
#include "convert/read/NmeaToDegrees.h"
#include "convert/read/ReadLog.h"
#include "convert/track/FixTexts.h"
#include "convert/track/ReadFixData.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

std::int64_t Distance(std::int32_t day, std::uint32_t millisecond, const Fix& to) {
    // In 64 bits, as 25 days of milliseconds already exceed a signed 32-bit number.
    const std::int64_t from = std::int64_t{day} * kMillisecondsPerDay + millisecond;
    const std::int64_t there = std::int64_t{to.day} * kMillisecondsPerDay + to.millisecond;
    return from > there ? from - there : there - from;
}

// The day of the three around `near`'s that puts a time of day nearest it; a tie, the later.
std::int32_t NearestDay(std::uint32_t millisecond, const Fix& near) {
    // `near` must have a day. If it is at 23:59:50 on day 100, a time of 00:00:05 is 15 seconds
    // away on day 101 and almost a day away on day 100, so 101 is chosen.
    std::int32_t best = near.day - 1;
    for (std::int32_t day = near.day; day <= near.day + 1; ++day) {
        if (Distance(day, millisecond, near) <= Distance(best, millisecond, near)) {
            best = day;
        }
    }
    return best;
}

}  // namespace

// Also runs on a fix already made, when a better position of the same epoch replaces the first, so
// it resets the altitude instead of leaving the old one beside the new position.
void FixReader::Start(const Sentence& sentence, double longitude, double latitude, Fix& fix) const {
    fix.longitude = longitude;
    fix.latitude = latitude;
    fix.line = m_packed != nullptr ? 0 : static_cast<std::uint32_t>(sentence.line - m_log);
    fix.altitudeAt = 0;
    fix.altitudeLength = 0;
    std::string_view altitude;
    if (sentence.kind->heightField >= 0) {
        altitude = RawField(sentence.line, sentence.kind->heightField);
        if (!IsPlainDecimal(altitude) || altitude.size() > UINT8_MAX) {
            altitude = {};
        }
    }
    if (m_packed != nullptr) {
        m_packed->Pack(fix, altitude);
    } else if (!altitude.empty()) {
        fix.altitudeAt = static_cast<std::uint16_t>(altitude.data() - sentence.line);
        fix.altitudeLength = static_cast<std::uint8_t>(altitude.size());
    }
}

void FixReader::Begin(const char* log, std::size_t size) {
    m_log = log;
    // Only a speed-up: without the address space for it, the list grows as it goes.
    try {
        m_fixes.reserve(size / kShortestFixBytes);
    } catch (const std::bad_alloc&) {
        m_fixes.shrink_to_fit();
    }
}

// Without a readable time, or with one too long for the buffer, the epoch does not count as open.
// A position still makes a fix, but no later sentence can join it.
void FixReader::OpenEpoch(std::optional<std::uint32_t> time, std::string_view value) {
    m_epochOpen = time.has_value() && value.size() <= sizeof m_epochTime;
    m_epochTimeLength = value.size();
    if (m_epochOpen) {
        CopyBytes(m_epochTime, value.data(), value.size());
    }
    m_epochHasFix = false;
    m_epochClosed = false;
    m_epochDateIsZda = false;
    m_epochMillisecond = time.value_or(Fix::kNoTime);
    m_pendingStarted = false;
}

// The reference holds only until the next fix is added, which may move the list.
Fix& FixReader::Current() {
    if (m_epochHasFix) {
        return m_fixes.back();
    }
    // Most epochs begin with their position: their fix is made in the list, not copied there.
    if (!m_pendingStarted) {
        m_pending = Fix();
        m_pending.millisecond = m_epochMillisecond;
        m_pendingFrom.Clear();
        m_pendingStarted = true;
    }
    return m_pending;
}

void FixReader::TakeData(const Sentence& sentence, FixData& data) {
    // An epoch without a position yet gives its values to a fix only once it has one.
    if (TakeFixData(sentence, data, m_refused)) {
        (m_epochHasFix ? m_dataFrom : m_pendingFrom).Add(sentence.kind->tag);
    }
}

// Counts the epoch still open as if it ended here, but changes nothing, so it can be asked between
// sentences. An epoch already closed is in m_positionless and is not counted twice.
DWORD FixReader::PositionlessEpochs() const {
    return m_positionless + (m_epochOpen && !m_epochHasFix && !m_epochClosed ? 1 : 0);
}

bool FixReader::LastEpochDates() const {
    return m_epochOpen && !m_epochHasFix && !m_epochClosed && m_pendingStarted && m_pending.dated;
}

DWORD FixReader::DatingEpochs() const {
    return m_dating + (LastEpochDates() ? 1 : 0);
}

// Dates only a last fix that has a time and no day, so a second call changes nothing.
void FixReader::DateFromLastEpoch() {
    if (LastEpochDates() && !m_fixes.empty() && m_fixes.back().HasTime() &&
        m_fixes.back().day == Fix::kNoDay) {
        m_fixes.back().day = NearestDay(m_fixes.back().millisecond, m_pending);
    }
}

void FixReader::CloseEpoch() {
    if (!m_epochOpen || m_epochHasFix || m_epochClosed) {
        return;
    }
    // Asked before m_epochClosed is set, since LastEpochDates is false from then on;
    // DateFromLastEpoch has to run before it for the same reason.
    const bool dates = LastEpochDates();
    DateFromLastEpoch();
    m_epochClosed = true;
    ++m_positionless;
    if (dates) {
        ++m_dating;
        m_anchor = m_pending;
    }
}

void FixReader::TakeDate(const Sentence& sentence, Fix& fix) {
    const SentenceKind& kind = *sentence.kind;
    std::optional<std::int32_t> date;
    if (kind.dateField >= 0) {
        date = ReadNmeaDate(sentence.Text(kind.dateField));
    } else if (kind.yearField >= 0) {
        date = ReadFourDigitYearDate(sentence.Text(kind.dayField), sentence.Text(kind.monthField),
                                     sentence.Text(kind.yearField));
    }
    // Moves the date on by whole rollovers until it is no longer before m_notBefore; a date one
    // day short moves once.
    while (date && m_notBefore && *date < *m_notBefore) {
        *date += kRolloverDays;
    }
    const bool zda = kind.yearField >= 0;
    // The first date of an epoch stands, except that a ZDA's gives way to one from a sentence with
    // a date field. A day that was only worked out from a neighbour leaves `dated` unset, so a
    // date read here replaces it.
    if (date && (!fix.dated || (m_epochDateIsZda && !zda))) {
        fix.day = *date;
        fix.dated = true;
        m_epochDateIsZda = zda;
        m_logHasDate = true;
    }
}

void FixReader::Add(const Sentence& sentence) {
    const SentenceKind& kind = *sentence.kind;
    // A VTG or GSA: the values of the epoch before it, if one is open.
    if (!kind.HasTime() && !kind.HasPosition()) {
        // With no epoch open the values have no fix to go to and are dropped.
        if (m_epochOpen) {
            TakeData(sentence, Current().data);
        }
        return;
    }
    const std::string_view timeField =
        kind.HasTime() ? sentence.Text(kind.timeField) : std::string_view();
    const std::optional<std::uint32_t> time = ReadTimeOfDay(timeField);
    if (!kind.HasPosition() && !time) {
        return;  // a ZDA or GST of no time belongs to no epoch
    }
    const std::string_view value = TimeOfDayValue(timeField);
    const bool sameEpoch = time && m_epochOpen && value.size() == m_epochTimeLength &&
                           SameBytes(value.data(), m_epochTime, value.size());
    if (!sameEpoch) {
        // Closed before the position is looked at: this may set m_anchor, which the new fix reads
        // below, and the old epoch is over even if the position is refused.
        CloseEpoch();
    }
    // Within an epoch a position replaces the one in use only if its rank is lower; at equal rank
    // the first stays.
    if (kind.HasPosition() && (!sameEpoch || !m_epochHasFix || kind.positionRank < m_epochRank)) {
        // A position that the documents' coordinate types cannot hold is no fix's.
        const double longitude = NmeaToDegrees(sentence.longitude);
        const double latitude = NmeaToDegrees(sentence.latitude);
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180)) {
            m_outside.Add(sentence.line);
            return;
        }
        if (!sameEpoch) {
            OpenEpoch(time, value);
        }
        if (!m_epochHasFix) {
            // A list that cannot grow is the run's out-of-memory failure, as a buffer's is.
            try {
                m_fixes.emplace_back();
            } catch (const std::bad_alloc&) {
                throw CMemoryException();
            }
            Fix& fix = m_fixes.back();
            if (m_pendingStarted) {
                fix = m_pending;
                m_dataFrom.Add(m_pendingFrom);
            } else {
                fix.millisecond = m_epochMillisecond;
            }
            // Packing the altitude can run out of memory; the half-made fix is then removed, so
            // that the list holds no fix without its position.
            try {
                Start(sentence, longitude, latitude, fix);
            } catch (...) {
                m_fixes.pop_back();
                throw;
            }
            // The loss is handed to the first fix made after it, then cleared so that later fixes
            // do not repeat it.
            fix.lostBefore = m_fixLost;
            m_fixLost = false;
            if (m_anchor && fix.HasTime() && !fix.dated) {
                fix.day = NearestDay(fix.millisecond, *m_anchor);
            }
            // Dropped even when not used, as it may date only the first fix after its epoch.
            m_anchor.reset();
            m_epochHasFix = true;
        } else {
            Start(sentence, longitude, latitude, m_fixes.back());
        }
        m_epochRank = kind.positionRank;
    } else if (!sameEpoch) {
        OpenEpoch(time, value);
    }
    Fix& fix = Current();
    TakeData(sentence, fix.data);
    TakeDate(sentence, fix);
}

// Works in two passes: forward, each fix with a time but no day takes the day nearest to the dated
// fix before it, then backward from the first dated one. With day 100 at 23:59:59, a following
// 00:00:01 gets day 101. `before`, when given, must have a day. Fixes without a time are passed
// over and stay undated.
void DateFixes(std::span<Fix> fixes, bool logHasDate, std::optional<std::int32_t> firstDate,
               const Fix* before) {
    // The given date counts only when the log has none, and goes to the first fix with a time; the
    // pass below carries it on.
    if (!logHasDate && firstDate) {
        for (Fix& fix : fixes) {
            if (fix.HasTime()) {
                fix.day = *firstDate;
                break;
            }
        }
    }
    const Fix* previous = before;
    std::size_t firstTimestamp = fixes.size();
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        Fix& fix = fixes[i];
        if (!fix.HasTime()) {
            continue;
        }
        if (fix.day == Fix::kNoDay && previous != nullptr) {
            fix.day = NearestDay(fix.millisecond, *previous);
        }
        if (fix.day != Fix::kNoDay) {
            firstTimestamp = std::min(firstTimestamp, i);
            previous = &fix;
        }
    }
    // No fix has a day to start from, so all stay undated.
    if (firstTimestamp == fixes.size()) {
        return;
    }
    for (std::size_t i = firstTimestamp; i-- > 0;) {
        Fix& fix = fixes[i];
        if (fix.HasTime()) {
            fix.day = NearestDay(fix.millisecond, fixes[firstTimestamp]);
            // Each fix dated here is the reference for the one before it, so a long run can go
            // back over several midnights.
            firstTimestamp = i;
        }
    }
}

}  // namespace convert
