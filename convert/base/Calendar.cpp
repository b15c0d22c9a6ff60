/*
 * Turns calendar dates into a count of days since 1970-01-01 and back, and writes a day and
 * millisecond as a dateTime text. The readers check a date's shape first, then its digits, then
 * that the day exists, and only then call DaysFromCivil; a failed check gives no value. FormatWhen
 * goes the other way through CivilFromDays. No state is shared, so calls may come in any order.
 */
#include "convert/base/Calendar.h"

namespace convert {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, since it indexes the table; DayThatExists checks that before it calls.
unsigned DaysInMonth(int year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

char* TwoDigits(char* out, unsigned value) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

}  // namespace

// Text that ends before `count` digits also gives -1, so callers need no length check of their
// own.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || !IsDigit(text[i])) {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<std::int32_t> DayThatExists(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 ||
        static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month))) {
        return std::nullopt;
    }
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::optional<std::int32_t> ReadFourDigitYearDate(std::string_view day, std::string_view month,
                                                  std::string_view year) {
    if (day.size() != 2 || month.size() != 2 || year.size() != 4) {
        return std::nullopt;
    }
    const int d = DigitsAt(day, 0, 2);
    const int m = DigitsAt(month, 0, 2);
    const int y = DigitsAt(year, 0, 4);
    // The year test turns away both -1, for a character that is no digit, and the year 0000.
    if (d < 0 || m < 0 || y < 1) {
        return std::nullopt;
    }
    return DayThatExists(y, m, d);
}

std::optional<std::int32_t> ReadIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    return ReadFourDigitYearDate(text.substr(8, 2), text.substr(5, 2), text.substr(0, 4));
}

// The civil-date algorithms of Howard Hinnant's "chrono-Compatible Low-Level Date Algorithms".
std::int32_t DaysFromCivil(int year, unsigned month, unsigned day) {
    // Years are counted from March, so that a leap day is the last day of its year: 1970-01-01
    // falls in year 1969, as day 306.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero; taking off 399 first rounds negative years down, so that
    // yearOfEra stays within 0 to 399.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int32_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int32_t days, int& year, unsigned& month, unsigned& day) {
    days += 719468;
    const std::int32_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. The last term keeps the era's final day,
    // 146096, in year 399 rather than 400.
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<int>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

std::size_t FormatWhen(std::int32_t day, std::uint32_t millisecond, char* out) {
    int year = 0;
    unsigned month = 0;
    unsigned dayOfMonth = 0;
    CivilFromDays(day, year, month, dayOfMonth);
    char* p = out;
    const auto y = static_cast<unsigned>(year);
    p = TwoDigits(p, y / 100 % 100);
    p = TwoDigits(p, y % 100);
    *p++ = '-';
    p = TwoDigits(p, month);
    *p++ = '-';
    p = TwoDigits(p, dayOfMonth);
    *p++ = 'T';
    // A leap second is 23:59:60 and its fraction.
    const bool leap = millisecond >= kMillisecondsPerDay;
    // 86,400,500 becomes 86,399,500, which gives 23:59 and the fraction .5; the seconds are then
    // written as 60.
    const std::uint32_t ofDay = leap ? millisecond - 1000 : millisecond;
    const unsigned seconds = ofDay / 1000;
    p = TwoDigits(p, seconds / 3600);
    *p++ = ':';
    p = TwoDigits(p, seconds / 60 % 60);
    *p++ = ':';
    p = TwoDigits(p, leap ? 60 : seconds % 60);
    unsigned fraction = ofDay % 1000;
    if (fraction != 0) {
        *p++ = '.';
        // Stops once nothing is left, which drops ending zeros but keeps leading ones: 120 gives
        // "12", 5 gives "005".
        for (unsigned scale = 100; fraction != 0; scale /= 10) {
            *p++ = static_cast<char>('0' + fraction / scale);
            fraction %= scale;
        }
    }
    *p++ = 'Z';
    return static_cast<std::size_t>(p - out);
}

}  // namespace convert
