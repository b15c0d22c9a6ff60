/*
 * Reads a zone from text and writes moments as that zone's clocks show them. Parse tries UTC, then
 * a fixed offset, then a name for the system's database, and the result's state tells which it
 * was: no name is UTC, a name alone is an offset, a name with an opened zone is the database's.
 * Text goes by that state for the offset it adds and the ending it writes.
 */
#include "convert/base/TimeZone.h"

#include <cstdio>

#include "convert/base/Calendar.h"

namespace convert {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "+hh:mm", "+hhmm" or "+hh", hours to 14 and minutes to 59: seconds east of UTC.
std::optional<std::int32_t> ReadOffset(std::string_view text) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-') || !IsDigit(text[1]) ||
        !IsDigit(text[2])) {
        return std::nullopt;
    }
    std::string_view minutes = text.substr(3);
    // The colon is optional, but one with nothing after it is refused: "+02" passes and "+02:"
    // does not.
    if (!minutes.empty() && minutes[0] == ':') {
        minutes.remove_prefix(1);
        if (minutes.empty()) {
            return std::nullopt;
        }
    }
    if (!minutes.empty() && (minutes.size() != 2 || !IsDigit(minutes[0]) || !IsDigit(minutes[1]))) {
        return std::nullopt;
    }
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minute = minutes.empty() ? 0 : (minutes[0] - '0') * 10 + (minutes[1] - '0');
    if (hours > 14 || minute > 59 || (hours == 14 && minute != 0)) {
        return std::nullopt;
    }
    // The sign goes on the total, so the minutes count the same way as the hours: "-05:30" gives
    // -19800.
    const std::int32_t seconds = (hours * 60 + minute) * 60;
    return text[0] == '-' ? -seconds : seconds;
}

// A name as the database spells its zones, "Area/Location": letters, digits and "_+-" in
// parts between slashes. Nothing else reaches the files that the database opens by it.
bool IsZoneName(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    std::size_t partLength = 0;
    for (const char c : name) {
        if (c == '/') {
            // An empty part means a leading or a doubled slash; the return below catches a
            // trailing one. As a dot is refused too, neither "/x" nor "../x" gets through.
            if (partLength == 0) {
                return false;
            }
            partLength = 0;
            continue;
        }
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !IsDigit(c) && c != '_' && c != '+' && c != '-') {
            return false;
        }
        ++partLength;
    }
    return partLength != 0;
}

// Rounds down where C++ division rounds towards zero, so that moments before 1970 fall in the
// right second and day: -1 by 1000 gives -1, not 0.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

std::optional<TimeZone> TimeZone::Parse(std::string_view text) {
    TimeZone zone;
    if (text == "Z" || text == "UTC") {
        return zone;
    }
    // Offsets come before names because "+02" would also pass IsZoneName.
    if (const std::optional<std::int32_t> offset = ReadOffset(text)) {
        // The name is kept even for "+00:00", which Text therefore ends with its offset and not
        // with "UTC".
        zone.m_name = text;
        zone.m_offset = *offset;
        return zone;
    }
    if (!IsZoneName(text)) {
        return std::nullopt;
    }
    zone.m_zone = kernel::OpenTimeZone(std::string(text));
    if (zone.m_zone == nullptr) {
        return std::nullopt;
    }
    zone.m_name = text;
    return zone;
}

std::int32_t TimeZone::OffsetAt(std::int64_t seconds) const {
    return m_zone != nullptr ? m_zone->OffsetAt(seconds) : m_offset;
}

std::string TimeZone::Text(std::int64_t milliseconds) const {
    const std::int64_t utc = FloorDivide(milliseconds, 1000);
    // The offset is looked up at the UTC second, before it is added, since daylight saving depends
    // on the moment.
    const std::int32_t offset = OffsetAt(utc);
    const std::int64_t local = utc + offset;
    const std::int64_t days = FloorDivide(local, 86400);
    // From 0 to 86399 even before 1970, because the days were rounded down.
    const std::int64_t second = local - days * 86400;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(static_cast<std::int32_t>(days), year, month, day);
    char text[64];
    int length = std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", year, month, day,
                               static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                               static_cast<int>(second % 60));
    std::string out(text, static_cast<std::size_t>(length));
    if (IsUtc()) {
        return out + " UTC";
    }
    // The sign is written apart, so the division sees no negative number: -19800 becomes "-05:30".
    const std::int32_t east = offset < 0 ? -offset : offset;
    length = std::snprintf(text, sizeof text, " %c%02d:%02d", offset < 0 ? '-' : '+',
                           static_cast<int>(east / 3600), static_cast<int>(east / 60 % 60));
    out.append(text, static_cast<std::size_t>(length));
    return m_zone != nullptr ? out + " (" + m_name + ")" : out;
}

}  // namespace convert
