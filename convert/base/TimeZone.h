#pragma once
// The zone of the times that people read (names, descriptions, notes, the statistics' texts):
// UTC, a fixed offset, or a zone of the system's database with its daylight saving at each
// moment. The documents' data keeps UTC.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/TimeZones.h"

namespace convert {

class TimeZone {
public:
    TimeZone() = default;  // UTC

    // "+02:00", "-05:30", "+0530", "+02", "Z" or "UTC", or a zone's name ("Europe/Oslo") where
    // the system finds zones by name. Nothing when the text is none of them.
    static std::optional<TimeZone> Parse(std::string_view text);

    // A moment, in milliseconds since 1970-01-01 UTC, as people read it, to the second, saying
    // its zone: "2026-03-29 03:00:00 +02:00 (Europe/Oslo)", "2026-03-29 01:00:00 UTC".
    std::string Text(std::int64_t milliseconds) const;

private:
    bool IsUtc() const { return m_name.empty(); }
    // Seconds east of UTC at `seconds` since 1970-01-01 UTC.
    std::int32_t OffsetAt(std::int64_t seconds) const;

    std::string m_name;  // as given; empty for UTC
    std::int32_t m_offset = 0;
    std::shared_ptr<const kernel::NamedTimeZone> m_zone;  // none for an offset
};

}  // namespace convert
