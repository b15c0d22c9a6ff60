/*
 * Turns a track's statistics into texts in two forms. StatisticsValues gives a fixed table in
 * which a missing statistic keeps its row without a text, while StatisticsLines leaves such a line
 * out and picks units for reading. StatisticsDescription joins those lines into one string. The
 * small helpers above them do the rounding and the formatting of times, and pass a missing value
 * on as a missing text.
 */
#include "convert/documents/StatisticsTexts.h"

#include <cmath>
#include <cstdio>

#include "convert/base/Calendar.h"
#include "convert/documents/DataFields.h"
#include "convert/encode/RoundedNumber.h"

namespace convert {

namespace {

std::string Number(double value, int decimals) {
    char text[32];
    // The formatter's return value is the text's length, so the buffer needs no terminating zero.
    return std::string(text, FormatRounded(value, decimals, text));
}

std::optional<std::string> Rounded(const std::optional<double>& value, int decimals) {
    return value ? std::optional<std::string>(Number(*value, decimals)) : std::nullopt;
}

std::optional<std::string> When(const std::optional<std::int64_t>& milliseconds) {
    if (!milliseconds) {
        return std::nullopt;
    }
    // Division truncates towards zero, so a time before day 0 with a remainder is moved one day
    // back. For -1 ms the quotient is 0 and the remainder negative: the day is -1 and the
    // millisecond below is the last of that day, never negative.
    const auto day = static_cast<std::int32_t>(*milliseconds / kMillisecondsPerDay -
                                               (*milliseconds % kMillisecondsPerDay < 0 ? 1 : 0));
    char text[32];
    const auto millisecond =
        static_cast<std::uint32_t>(*milliseconds - std::int64_t{day} * kMillisecondsPerDay);
    return std::string(text, FormatWhen(day, millisecond, text));
}

// "1:02:03", to the second.
std::string Clock(double seconds) {
    // Rounded before it is split, so that seconds carry over: 59.6 becomes 60 and reads "0:01:00",
    // not "0:00:60". Hours are not wrapped into days.
    const auto whole = static_cast<long long>(std::llround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}

}  // namespace

// The names carry the units, so a value here must stay in the unit its name states, whatever speed
// unit the run has. Only the two time rows set isTime.
std::vector<StatisticValue> StatisticsValues(const TrackStatistics& statistics) {
    return {{"fixes", "Fixes", std::to_string(statistics.fixes)},
            {"segments", "Segments", std::to_string(statistics.segments)},
            {"start_time", "Start time (UTC)", When(statistics.earliest), true},
            {"end_time", "End time (UTC)", When(statistics.latest), true},
            {"length_m", "Length (m)", Number(statistics.length, 1)},
            {"duration_s", "Duration (s)", Rounded(statistics.Duration(), 3)},
            {"moving_time_s", "Moving time (s)", Rounded(statistics.movingTime, 3)},
            {"max_speed_m_s", "Maximum speed (m/s)", Rounded(statistics.maxSpeed, 3)},
            {"average_moving_speed_m_s", "Average moving speed (m/s)",
             Rounded(statistics.averageMovingSpeed, 3)},
            {"ascent_m", "Ascent (m)", Rounded(statistics.ascent, 1)},
            {"descent_m", "Descent (m)", Rounded(statistics.descent, 1)},
            {"highest_m", "Highest point (m)", Rounded(statistics.highest, 1)},
            {"lowest_m", "Lowest point (m)", Rounded(statistics.lowest, 1)}};
}

std::vector<StatisticLine> StatisticsLines(const TrackStatistics& statistics, SpeedUnit unit,
                                           const TimeZone& zone) {
    std::vector<StatisticLine> lines;
    const std::string symbol(SpeedSymbol(unit));
    // The value comes in metres per second and is converted before rounding. The label is kept as
    // a view, so it must outlive the returned lines, as a literal does.
    const auto speed = [&](std::string_view label, const std::optional<double>& value) {
        if (value) {
            lines.push_back({label, Number(SpeedIn(unit, *value), 1) + " " + symbol});
        }
    };
    const auto metres = [&](std::string_view label, const std::optional<double>& value) {
        if (value) {
            lines.push_back({label, Number(*value, 0) + " m"});
        }
    };
    lines.push_back({"Fixes", std::to_string(statistics.fixes)});
    lines.push_back({"Segments", std::to_string(statistics.segments)});
    // The unit is chosen by the unrounded length: 850 m reads "850 m", and 1234 m is divided to
    // 1.234 and reads "1.23 km".
    lines.push_back({"Length", statistics.length < 1000
                                   ? Number(statistics.length, 0) + " m"
                                   : Number(statistics.length / 1000, 2) + " km"});
    // The latest time and the duration are read without checks of their own, so both must be set
    // whenever the earliest time is.
    if (statistics.earliest) {
        lines.push_back({"Start", zone.Text(*statistics.earliest)});
        lines.push_back({"End", zone.Text(*statistics.latest)});
        lines.push_back({"Duration", Clock(*statistics.Duration())});
    }
    if (statistics.movingTime) {
        lines.push_back({"Moving time", Clock(*statistics.movingTime)});
    }
    speed("Maximum speed", statistics.maxSpeed);
    speed("Average moving speed", statistics.averageMovingSpeed);
    metres("Ascent", statistics.ascent);
    metres("Descent", statistics.descent);
    metres("Highest point", statistics.highest);
    metres("Lowest point", statistics.lowest);
    return lines;
}

std::string StatisticsDescription(const TrackStatistics& statistics, SpeedUnit unit,
                                  const TimeZone& zone) {
    std::string text;
    // The line break goes before every line but the first, so the text does not end in one:
    // "Fixes: 12", a break, "Segments: 1".
    for (const StatisticLine& line : StatisticsLines(statistics, unit, zone)) {
        if (!text.empty()) {
            text += '\n';
        }
        text.append(line.label).append(": ").append(line.text);
    }
    return text;
}

}  // namespace convert
