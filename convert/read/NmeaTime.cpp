/*
 * Turns the time and date fields of NMEA sentences into numbers, and trims a time's text so that
 * equal times compare equal. The functions share no state, and the two readers give nullopt for a
 * malformed field, not a partial value.
 */
#include "convert/read/NmeaTime.h"

#include "convert/base/Calendar.h"

namespace convert {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::uint32_t> ReadTimeOfDay(std::string_view field) {
    const int hours = DigitsAt(field, 0, 2);
    const int minutes = DigitsAt(field, 2, 2);
    const int seconds = DigitsAt(field, 4, 2);
    if (hours < 0 || minutes < 0 || seconds < 0 || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    if (seconds > 59 && !(seconds == 60 && hours == 23 && minutes == 59)) {
        return std::nullopt;
    }
    std::uint32_t millisecond = 0;
    if (field.size() > 6) {
        // "hhmmss." names the second as exactly as "hhmmss" does.
        if (field[6] != '.') {
            return std::nullopt;
        }
        std::uint32_t scale = 100;
        for (std::size_t i = 7; i < field.size(); ++i) {
            if (!IsDigit(field[i])) {
                return std::nullopt;
            }
            millisecond += static_cast<std::uint32_t>(field[i] - '0') * scale;
            // After three digits the scale is 0, so later digits add nothing but must still be
            // digits: ".2579" gives 200 + 50 + 7 = 257.
            scale /= 10;
        }
    }
    return ((static_cast<std::uint32_t>(hours) * 60 + static_cast<std::uint32_t>(minutes)) * 60 +
            static_cast<std::uint32_t>(seconds)) *
               1000 +
           millisecond;
}

std::string_view TimeOfDayValue(std::string_view field) {
    // Without a point, closing zeros belong to the time itself, as in "123500", and must stay.
    if (field.find('.') == std::string_view::npos) {
        return field;
    }
    // The point found above stops this loop, so back() never meets an empty field.
    while (field.back() == '0') {
        field.remove_suffix(1);
    }
    if (field.back() == '.') {
        field.remove_suffix(1);
    }
    return field;
}

std::optional<std::int32_t> ReadNmeaDate(std::string_view field) {
    // The reads below cover six characters, so a longer field would otherwise pass with its tail
    // ignored.
    if (field.size() != 6) {
        return std::nullopt;
    }
    const int day = DigitsAt(field, 0, 2);
    const int month = DigitsAt(field, 2, 2);
    const int year = DigitsAt(field, 4, 2);
    if (day < 0 || month < 0 || year < 0) {
        return std::nullopt;
    }
    return DayThatExists(year >= 80 ? 1900 + year : 2000 + year, month, day);
}

}  // namespace convert
