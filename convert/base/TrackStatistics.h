#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace convert {

// What a document of fixes says of its trip (track/StatisticsSum.h works it out): the length along
// its segments; the earliest and latest time (milliseconds since 1970-01-01 UTC), and the time
// spent moving; the receiver's top and average moving speed (metres per second); the climb and
// descent, and the highest and lowest altitude (metres). A value that the fixes cannot give (no
// times, no speeds, no altitudes) is none.
struct TrackStatistics {
    std::size_t fixes = 0;
    std::size_t segments = 0;
    double length = 0;
    std::optional<std::int64_t> earliest;
    std::optional<std::int64_t> latest;
    std::optional<double> movingTime;  // seconds
    std::optional<double> maxSpeed;
    std::optional<double> averageMovingSpeed;
    std::optional<double> ascent;
    std::optional<double> descent;
    std::optional<double> highest;
    std::optional<double> lowest;

    // Seconds from the earliest time to the latest.
    std::optional<double> Duration() const {
        return earliest ? std::optional<double>(static_cast<double>(*latest - *earliest) / 1000)
                        : std::nullopt;
    }
};

}  // namespace convert
