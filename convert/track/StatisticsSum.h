#pragma once
// The statistics of a trip: of the fixes a document's track holds before it is simplified, so
// that every document of the same track, and --stats, tell the same figures.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "convert/base/RunCounts.h"
#include "convert/track/Fix.h"
#include "convert/track/FixTexts.h"

namespace convert {

// The speed, in metres per second, above which the receiver is taken to be moving: 1 km/h.
inline constexpr double kMovingSpeed = 1000.0 / 3600.0;
// The change of altitude, in metres, that turns a climb into a descent or back; less is noise.
inline constexpr double kClimbStep = 5;
// An interval between two fixes longer than this many of the log's usual intervals (their
// median), and than kShortestGap seconds, is a gap: the receiver said nothing of it, so it is no
// moving time, whatever the speeds at its ends.
inline constexpr double kGapIntervals = 5;
inline constexpr double kShortestGap = 10;

// The statistics of `path` (its segments begin at each fix marked segmentStart), on the same
// sphere as the splits:
// - the length, over the segments, not across the gaps between them;
// - the duration from the earliest to the latest timestamp, and the moving time: the time
//   covered by the intervals between two timed fixes of a segment, no gap, in which the
//   receiver said it moved faster than kMovingSpeed (the later fix's speed, else the
//   earlier's), or, where neither has a speed, in which the distance between them took less
//   than that per second; an instant covered twice (a segment back in time) counts once, so
//   that the moving time never exceeds the duration;
// - the receiver's highest speed, and its average over the moving intervals (the distance
//   covered while moving, where the fixes give no speed);
// - the ascent and descent within the segments, with a hysteresis of kClimbStep: once a climb
//   has risen kClimbStep above the lowest altitude before it, all of it counts, up to its top,
//   and it ends only where the altitude has fallen kClimbStep below that top (and the same
//   downwards); and the highest and lowest altitude. Altitudes come from `texts`, and a fix
//   without one is left out of them.
TrackStatistics StatisticsOf(std::span<const Fix> path, const FixTexts& texts);

// The statistics of paths taken one after another, each beginning a segment: what StatisticsOf
// gives of them joined, each with its own usual interval, without going over them again (a
// merge's logs, then the whole).
class StatisticsSum {
public:
    void Add(std::span<const Fix> path, const FixTexts& texts);
    void Add(const StatisticsSum& other);
    TrackStatistics Result() const;

private:
    TrackStatistics m_known;  // the counts, the length, the times, the extremes
    double m_ascent = 0;
    double m_descent = 0;
    bool m_anyAltitude = false;
    // The moving intervals, in milliseconds since 1970, each run of them that joins as one.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_moving;
    double m_movingSeconds = 0;  // their sum, for the averages: an overlap is no faster
    double m_movingDistance = 0;
    double m_movingSpeedTime = 0;  // of the moving time, the time that the receiver gave speeds
    double m_speedTimesTime = 0;
    bool m_anyInterval = false;
};

}  // namespace convert
