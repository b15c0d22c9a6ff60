#pragma once
// One fix of a track. A fix is kept in 64 bytes, so that a document may hold all of a log's
// fixes.

#include <cstdint>

#include "convert/base/Calendar.h"
#include "convert/track/FixData.h"

namespace convert {

// The fields in the order that packs them: the receiver's values begin right after the
// altitude's length, and the flags share a word with the time of day.
struct Fix {
    static constexpr std::int32_t kNoDay = INT32_MIN;
    static constexpr std::uint32_t kNoTime = (std::uint32_t{1} << 28) - 1;

    double longitude = 0;  // decimal degrees
    double latitude = 0;
    std::uint32_t line = 0;           // where its first sentence's line begins in the log
    std::uint16_t altitudeAt = 0;     // the altitude's text: its place in the line, its length
    std::uint8_t altitudeLength = 0;  // 0: no altitude, written as 0
    // A follow keeps no log: there the three fields above hold the fix's texts (PackedTexts).
    FixData data;
    std::int32_t day = kNoDay;                 // days since 1970-01-01
    std::uint32_t millisecond : 28 = kNoTime;  // of the day; a leap second's from 86,400,000
    std::uint32_t dated : 1 = 0;               // the date came from the log
    std::uint32_t lostBefore : 1 = 0;          // the receiver lost its fix since the fix before
    std::uint32_t segmentStart : 1 = 0;        // the path's first fix, or the first after a split
    std::uint32_t kept : 1 = 0;                // marked by the simplification

    bool HasTime() const { return millisecond != kNoTime; }
    bool HasTimestamp() const { return HasTime() && day != kNoDay; }
    // Of a fix that has one: its timestamp in milliseconds since 1970-01-01.
    std::int64_t Timestamp() const { return std::int64_t{day} * kMillisecondsPerDay + millisecond; }
    // Whether it has a timestamp that an XML Schema dateTime holds, as the documents write
    // times: none at a leap second (23:59:60), nor before 0001-01-01 or after 9999-12-31.
    bool HasWritableTime() const;
    // Timestamps in order: a leap second comes before the next day's midnight.
    bool LaterThan(const Fix& other) const {
        return day != other.day ? day > other.day : millisecond > other.millisecond;
    }
};
static_assert(sizeof(Fix) <= 64);

}  // namespace convert
