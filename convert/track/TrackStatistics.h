#pragma once
// The statistics of a shaped track, as its document writes it.

#include <span>

#include "convert/RunCounts.h"
#include "convert/track/Fix.h"
#include "convert/track/FixTexts.h"

namespace convert {

// The speed, in metres per second, above which the receiver is taken to be moving: 1 km/h.
inline constexpr double kMovingSpeed = 1000.0 / 3600.0;
// The change of altitude, in metres, that counts as a climb or a descent; less is noise.
inline constexpr double kClimbStep = 5;

// The statistics of `path` (its segments begin at each fix marked segmentStart), on the same
// sphere as the splits:
// - the length, over the segments, not across the gaps between them;
// - the duration from the earliest to the latest timestamp, and the moving time: the time
//   between two timed fixes of a segment when the receiver said it moved faster than
//   kMovingSpeed (the later fix's speed, else the earlier's), or, where neither has a speed,
//   when the distance between them took less than that per second;
// - the receiver's highest speed, and its average over the moving time (the distance covered
//   while moving, where the fixes give no speed);
// - the ascent and descent within the segments, counting a change of altitude only once it
//   reaches kClimbStep from the altitude last counted, and the highest and lowest altitude;
//   altitudes come from `texts`, and a fix without one is left out of them.
TrackStatistics StatisticsOf(std::span<const Fix> path, const FixTexts& texts);

// The statistics of paths taken one after another, each beginning a segment: what StatisticsOf
// gives of them joined, without going over them again (a merge's logs, then the whole).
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
    double m_movingTime = 0;
    double m_movingDistance = 0;
    double m_movingSpeedTime = 0;  // of the moving time, the time that the receiver gave speeds
    double m_speedTimesTime = 0;
    bool m_anyInterval = false;
};

}  // namespace convert
