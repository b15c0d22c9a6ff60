#pragma once
// The zones of the system's time-zone database, by their names ("Europe/Oslo"), for the times
// that people read. Linux reads tzdata's files; the Windows programs know no zone by name, and
// take offsets from UTC alone.

#include <cstdint>
#include <memory>
#include <string>

namespace kernel {

class NamedTimeZone {
public:
    virtual ~NamedTimeZone() = default;
    // Seconds east of UTC at `seconds` since 1970-01-01 UTC, daylight saving included.
    virtual std::int32_t OffsetAt(std::int64_t seconds) const = 0;
};

// Nothing where the database has no zone of that name, or the system has no database.
std::shared_ptr<const NamedTimeZone> OpenTimeZone(const std::string& name);

// Whether this system's programs find zones by name.
bool HasNamedTimeZones();

}  // namespace kernel
