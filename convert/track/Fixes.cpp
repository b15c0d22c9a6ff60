#include "convert/track/Fixes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "convert/read/LineFields.h"
#include "convert/read/NmeaTime.h"
#include "convert/read/NmeaToDegrees.h"
#include "convert/read/ReadLog.h"
#include "convert/track/FixTexts.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

// What a receiver writes for one fix at the least, as a rule: a GGA and an RMC sentence.
constexpr std::size_t kShortestFixBytes = 128;

}  // namespace

namespace {

std::int64_t Distance(std::int32_t day, std::uint32_t millisecond, const Fix& to) {
    const std::int64_t from = std::int64_t{day} * kMillisecondsPerDay + millisecond;
    const std::int64_t there = std::int64_t{to.day} * kMillisecondsPerDay + to.millisecond;
    return from > there ? from - there : there - from;
}

// The day of the three around `near`'s that puts a time of day nearest it; a tie, the later.
std::int32_t NearestDay(std::uint32_t millisecond, const Fix& near) {
    std::int32_t best = near.day - 1;
    for (std::int32_t day = near.day; day <= near.day + 1; ++day) {
        if (Distance(day, millisecond, near) <= Distance(best, millisecond, near)) {
            best = day;
        }
    }
    return best;
}

}  // namespace

void FixReader::Start(const PositionSentence& sentence, double longitude, double latitude,
                      Fix& fix) const {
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
        FixTextViews texts;
        if (m_ggaTexts) {
            ReadGgaTexts(sentence.line, texts);
        }
        m_packed->Pack(fix, altitude, texts.quality, texts.satellites, texts.hdop);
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

void FixReader::Add(const PositionSentence& sentence) {
    double longitude = 0;
    double latitude = 0;
    const SentenceKind& kind = *sentence.kind;
    const bool gga = &kind == &kinds::kGga;
    const std::string_view timeField =
        kind.timeField >= 0 ? std::string_view(sentence.Field(kind.timeField)) : std::string_view();
    const std::optional<std::uint32_t> time = ReadTimeOfDay(timeField);
    std::optional<std::int32_t> date;
    if (kind.dateField >= 0) {
        date = ReadNmeaDate(sentence.Field(kind.dateField));
        while (date && m_notBefore && *date < *m_notBefore) {
            *date += kRolloverDays;
        }
    }
    const std::string_view value = TimeOfDayValue(timeField);
    const bool sameEpoch = time && m_epochOpen && value.size() == m_epochTimeLength &&
                           std::memcmp(value.data(), m_epochTime, value.size()) == 0;
    if (!sameEpoch || (gga && !m_epochHasGga)) {
        // A position that the documents' coordinate types cannot hold is no fix's.
        longitude = NmeaToDegrees(sentence.longitude);
        latitude = NmeaToDegrees(sentence.latitude);
        if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180)) {
            m_outside.Add(sentence.line);
            return;
        }
    }
    if (!sameEpoch) {
        Fix fix;
        Start(sentence, longitude, latitude, fix);
        if (time) {
            fix.millisecond = *time;
        }
        fix.lostBefore = m_fixLost;
        m_fixLost = false;
        // A list that cannot grow is the run's out-of-memory failure, as a buffer's is.
        try {
            m_fixes.push_back(fix);
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
        m_epochOpen = time.has_value() && value.size() <= sizeof m_epochTime;
        m_epochHasGga = gga;
        m_epochTimeLength = value.size();
        if (m_epochOpen) {
            std::memcpy(m_epochTime, value.data(), value.size());
        }
    } else if (gga && !m_epochHasGga) {
        Start(sentence, longitude, latitude, m_fixes.back());
        m_epochHasGga = true;
    }
    Fix& fix = m_fixes.back();
    if (date && !fix.dated) {
        fix.day = *date;
        fix.dated = true;
        m_logHasDate = true;
    }
}

void DateFixes(std::span<Fix> fixes, bool logHasDate, std::optional<std::int32_t> firstDate,
               const Fix* before) {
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
    if (firstTimestamp == fixes.size()) {
        return;
    }
    for (std::size_t i = firstTimestamp; i-- > 0;) {
        Fix& fix = fixes[i];
        if (fix.HasTime()) {
            fix.day = NearestDay(fix.millisecond, fixes[firstTimestamp]);
            firstTimestamp = i;
        }
    }
}

}  // namespace convert
