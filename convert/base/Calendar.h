#pragma once
// The calendar of every time the program reads and writes: days since 1970-01-01 of the
// proleptic Gregorian calendar, dates as people write them, and the documents' XML Schema
// dateTime.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace convert {

inline constexpr std::uint32_t kMillisecondsPerDay = 86'400'000;

// The number that `count` digits from `at` write, or -1 if one of them is none.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count);

// The days since 1970-01-01 of a day that exists: a month of 1 to 12, a day of it.
std::optional<std::int32_t> DayThatExists(int year, int month, int day);

// A date of a day "dd", a month "mm" and a year "yyyy" as written (a ZDA's), of a day that
// exists.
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
