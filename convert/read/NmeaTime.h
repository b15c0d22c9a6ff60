#pragma once
// Times and dates as NMEA sentences write them, and as KML's `when` wants them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace convert {

inline constexpr std::uint32_t kMillisecondsPerDay = 86'400'000;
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

// A ZDA's date, its day "dd", month "mm" and year "yyyy" as written, of a day that exists.
std::optional<std::int32_t> ReadFourDigitYearDate(std::string_view day, std::string_view month,
                                                  std::string_view year);

// "YYYY-MM-DD", of a day that exists (years 1 to 9999); days since 1970-01-01.
std::optional<std::int32_t> ReadIsoDate(std::string_view text);

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
std::int32_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(std::int32_t days, int& year, unsigned& month, unsigned& day);

// "YYYY-MM-DDThh:mm:ssZ", with the milliseconds as a fraction of up to three digits that
// drops its ending zeros: "12:00:00.5Z", "12:00:00.123Z", "12:00:00Z". Writes at most 25
// characters to `out` and gives their number.
std::size_t FormatWhen(std::int32_t day, std::uint32_t millisecond, char* out);

}  // namespace convert
