#pragma once
// Times and dates as NMEA sentences write them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "convert/base/Calendar.h"

namespace convert {

// Added to a date read from a receiver that has rolled over: 1024 GPS weeks.
inline constexpr std::int32_t kRolloverDays = 7168;

// A time-of-day field: "hhmmss", perhaps a "." and fraction digits (none: the second itself),
// with hh at most 23, mm at most 59 and ss at most 59, or the leap second 23:59:60. The
// milliseconds of the day, the fraction cut after three digits; a leap second gives 86,400,000
// and more, kept as written.
std::optional<std::uint32_t> ReadTimeOfDay(std::string_view field);

// The same time of day written in two ways ("123519" and "123519.00") is one value: the
// field without the zeros that end its fraction, nor a point left bare.
std::string_view TimeOfDayValue(std::string_view field);

// An RMC date field, "ddmmyy", of a day that exists: years 80-99 are 19yy, 00-79 20yy. Days
// since 1970-01-01.
std::optional<std::int32_t> ReadNmeaDate(std::string_view field);

}  // namespace convert
