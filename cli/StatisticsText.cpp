#include "cli/StatisticsText.h"

#include <optional>

#include "convert/documents/DataValues.h"

namespace cli {

namespace {

std::string Number(double value, int decimals) {
    char text[32];
    return std::string(text, convert::FormatRounded(value, decimals, text));
}

std::string Line(const char* name, const std::optional<double>& value, int decimals) {
    return std::string(name) + ": " + (value ? Number(*value, decimals) : "none") + "\n";
}

}  // namespace

std::string StatisticsText(const convert::TrackStatistics& statistics) {
    return "fixes: " + std::to_string(statistics.fixes) + "\n" +
           "segments: " + std::to_string(statistics.segments) + "\n" +
           Line("length_m", statistics.length, 1) + Line("duration_s", statistics.duration, 3) +
           Line("moving_time_s", statistics.movingTime, 3) +
           Line("max_speed_m_s", statistics.maxSpeed, 3) +
           Line("average_moving_speed_m_s", statistics.averageMovingSpeed, 3) +
           Line("ascent_m", statistics.ascent, 1) + Line("descent_m", statistics.descent, 1) +
           Line("highest_m", statistics.highest, 1) + Line("lowest_m", statistics.lowest, 1);
}

}  // namespace cli
