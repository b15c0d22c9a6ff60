#pragma once
// The track's statistics as texts: for scripts and a document's data, each by a name that says
// its unit ("length_m") with its value in metres, seconds and metres per second; for people, a
// line each with the run's speed unit and time zone ("Moving time: 1:02:03").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/base/RunCounts.h"
#include "convert/base/TimeZone.h"

namespace convert {

struct StatisticValue {
    std::string_view name;            // "length_m"
    std::string_view displayName;     // "Length (m)"
    std::optional<std::string> text;  // none where the fixes cannot give it
    bool isTime = false;              // a time's text, else a number's
};

// Every statistic, in a fixed order; the times in UTC, as KML's `when`.
std::vector<StatisticValue> StatisticsValues(const TrackStatistics& statistics);

struct StatisticLine {
    std::string_view label;  // "Moving time"
    std::string text;        // "1:02:03"
};

// The statistics that the fixes give, for people: lengths in kilometres and metres, times as
// h:mm:ss, speeds in `unit`, the first and last time in `zone`.
std::vector<StatisticLine> StatisticsLines(const TrackStatistics& statistics, SpeedUnit unit,
                                           const TimeZone& zone);

// Those lines as a description: "Label: text", one a line.
std::string StatisticsDescription(const TrackStatistics& statistics, SpeedUnit unit,
                                  const TimeZone& zone);

}  // namespace convert
