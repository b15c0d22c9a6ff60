/*
 * Goes over each path of fixes once and keeps running sums, from which the length, times, speeds
 * and climbs of a trip are worked out. For each fix the altitude, speed and timestamp are taken
 * first, then the interval back to the fix before it, which counts as moving only if it is no gap
 * and fast enough. Adding another sum merges the totals and appends its moving intervals as they
 * are. Result() reduces overlapping intervals on a copy, so more can be added after it has been
 * read.
 */
#include "convert/track/StatisticsSum.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "convert/track/GreatCircle.h"

namespace convert {

namespace {

// Empty means that the fix gives no speed; the moving test then turns to the fix before, and last
// to distance over time.
std::optional<double> SpeedOf(const Fix& fix) {
    return fix.data.SpeedMetresPerSecond();
}

// Keeps `value` as the highest or lowest of `kept`.
void KeepMax(std::optional<double>& kept, double value) {
    // An empty `kept` falls back to `value` itself, so the first value is taken as it is. Starting
    // from 0 instead would give a track wholly below sea level a highest altitude of 0.
    kept = std::max(kept.value_or(value), value);
}
void KeepMin(std::optional<double>& kept, double value) {
    kept = std::min(kept.value_or(value), value);
}

// The milliseconds from the fix before to `fix` within a segment, where both have a timestamp
// and time goes forward; 0 otherwise.
std::int64_t Interval(std::span<const Fix> path, std::size_t i) {
    // The test for i == 0 has to come first, because the same condition goes on to read path[i -
    // 1].
    if (i == 0 || path[i].segmentStart || !path[i].HasTimestamp() || !path[i - 1].HasTimestamp()) {
        return 0;
    }
    return std::max<std::int64_t>(path[i].Timestamp() - path[i - 1].Timestamp(), 0);
}

// The longest interval of `path` that is no gap, in milliseconds.
double LongestInterval(std::span<const Fix> path) {
    std::vector<std::int64_t> intervals;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (const std::int64_t interval = Interval(path, i); interval > 0) {
            intervals.push_back(interval);
        }
    }
    double longest = kShortestGap * 1000;
    if (!intervals.empty()) {
        // With an even count this is the upper of the two middle values. Intervals of 1, 1, 30 and
        // 1 s give a median of 1 s; five times that is under the floor of 10 s, so 10000 is
        // returned. A steady 30 s between fixes gives 150000.
        const auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
        std::nth_element(intervals.begin(), middle, intervals.end());
        longest = std::max(longest, kGapIntervals * static_cast<double>(*middle));
    }
    return longest;
}

// The climb and descent of one segment's altitudes, with the hysteresis of kClimbStep.
class Climb {
public:
    // Adds to the caller's totals as soon as a change is certain. The altitudes 100, 98, 103, 110,
    // 106, 104 give an ascent of 5 at 103 (from the low of 98) and 7 more at 110; 106 is only 4
    // below the top and changes nothing, and 104 adds a descent of 6. The total is 12 up and 6
    // down.
    void Add(double altitude, double& ascent, double& descent) {
        if (!m_started) {
            m_low = m_high = altitude;
            m_started = true;
            return;
        }
        // Before the first turn both extremes are followed, since the track may still go either
        // way; the first change of kClimbStep from one of them sets the direction.
        if (m_direction == 0) {
            if (altitude - m_low >= kClimbStep) {
                ascent += altitude - m_low;
                m_direction = 1;
                m_high = altitude;
            } else if (m_high - altitude >= kClimbStep) {
                descent += m_high - altitude;
                m_direction = -1;
                m_low = altitude;
            } else {
                m_low = std::min(m_low, altitude);
                m_high = std::max(m_high, altitude);
            }
        } else if (m_direction > 0) {
            if (altitude > m_high) {
                ascent += altitude - m_high;
                m_high = altitude;
            } else if (m_high - altitude >= kClimbStep) {
                // The fall counts from the top, not from the altitude before. m_low still dates
                // from before this climb, so it must restart here, or the descent would be
                // measured from an old low.
                descent += m_high - altitude;
                m_direction = -1;
                m_low = altitude;
            }
        } else if (altitude < m_low) {
            descent += m_low - altitude;
            m_low = altitude;
        } else if (altitude - m_low >= kClimbStep) {
            ascent += altitude - m_low;
            m_direction = 1;
            m_high = altitude;
        }
    }

private:
    bool m_started = false;
    int m_direction = 0;  // 1 climbing, -1 descending, 0 neither yet
    double m_low = 0;     // the lowest altitude since the climb before, or of the descent
    double m_high = 0;    // the highest since the descent before, or of the climb
};

}  // namespace

void StatisticsSum::Add(std::span<const Fix> path, const FixTexts& texts) {
    TrackStatistics& known = m_known;
    known.fixes += path.size();
    const double longest = LongestInterval(path);
    Climb climb;  // the climb across a gap between segments is no climb
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Fix& fix = path[i];
        const bool starts = i == 0 || fix.segmentStart;
        if (starts) {
            ++known.segments;
            climb = Climb();
        }
        if (const std::optional<double> altitude = AltitudeOf(fix, texts)) {
            m_anyAltitude = true;
            climb.Add(*altitude, m_ascent, m_descent);
            KeepMax(known.highest, *altitude);
            KeepMin(known.lowest, *altitude);
        }
        if (const std::optional<double> speed = SpeedOf(fix)) {
            KeepMax(known.maxSpeed, *speed);
        }
        if (fix.HasTimestamp()) {
            const std::int64_t at = fix.Timestamp();
            known.earliest = std::min(known.earliest.value_or(at), at);
            known.latest = std::max(known.latest.value_or(at), at);
        }
        if (starts) {
            continue;
        }
        const Fix& before = path[i - 1];
        const double distance =
            GroundDistance(before.longitude, before.latitude, fix.longitude, fix.latitude);
        // Added before any test of time, so that fixes without a timestamp and gaps inside a
        // segment still count towards the length.
        known.length += distance;
        const std::int64_t interval = Interval(path, i);
        if (interval == 0) {
            continue;
        }
        // Set before the tests for a gap and for moving, so that a trip that has intervals but
        // never moved gets a moving time of 0 in Result() instead of being left without one.
        m_anyInterval = true;
        if (static_cast<double>(interval) > longest) {
            continue;  // a gap
        }
        const double took = static_cast<double>(interval) / 1000;
        std::optional<double> said = SpeedOf(fix);
        if (!said) {
            said = SpeedOf(before);
        }
        const bool moving = said ? *said > kMovingSpeed : distance / took > kMovingSpeed;
        if (!moving) {
            continue;
        }
        const std::int64_t from = before.Timestamp();
        // Intervals that meet end to end grow into one entry: 0 to 1000 and 1000 to 2000 become 0
        // to 2000. This keeps the list short; only the last entry is compared, and Result() deals
        // with other overlaps.
        if (!m_moving.empty() && m_moving.back().second == from) {
            m_moving.back().second = fix.Timestamp();
        } else {
            m_moving.emplace_back(from, fix.Timestamp());
        }
        m_movingSeconds += took;
        m_movingDistance += distance;
        // Each speed is weighted by the time it held: 10 m/s for 1 s and 20 m/s for 3 s give 70
        // over 4 s, an average of 17.5 m/s.
        if (said) {
            m_movingSpeedTime += took;
            m_speedTimesTime += *said * took;
        }
    }
}

void StatisticsSum::Add(const StatisticsSum& other) {
    const TrackStatistics& theirs = other.m_known;
    m_known.fixes += theirs.fixes;
    m_known.segments += theirs.segments;
    m_known.length += theirs.length;
    // The earliest and latest timestamps are set together, so one test covers both; the same holds
    // for the highest and lowest altitudes below.
    if (theirs.earliest) {
        m_known.earliest = std::min(m_known.earliest.value_or(*theirs.earliest), *theirs.earliest);
        m_known.latest = std::max(m_known.latest.value_or(*theirs.latest), *theirs.latest);
    }
    if (theirs.maxSpeed) {
        KeepMax(m_known.maxSpeed, *theirs.maxSpeed);
    }
    if (theirs.highest) {
        KeepMax(m_known.highest, *theirs.highest);
        KeepMin(m_known.lowest, *theirs.lowest);
    }
    m_ascent += other.m_ascent;
    m_descent += other.m_descent;
    m_anyAltitude = m_anyAltitude || other.m_anyAltitude;
    m_moving.insert(m_moving.end(), other.m_moving.begin(), other.m_moving.end());
    m_movingSeconds += other.m_movingSeconds;
    m_movingDistance += other.m_movingDistance;
    m_movingSpeedTime += other.m_movingSpeedTime;
    m_speedTimesTime += other.m_speedTimesTime;
    m_anyInterval = m_anyInterval || other.m_anyInterval;
}

TrackStatistics StatisticsSum::Result() const {
    TrackStatistics statistics = m_known;
    if (m_anyAltitude) {
        statistics.ascent = m_ascent;
        statistics.descent = m_descent;
    }
    if (m_anyInterval) {
        // The instants the moving intervals cover, each once.
        std::vector<std::pair<std::int64_t, std::int64_t>> moving = m_moving;
        // Once sorted by start, one sweep is enough: `reached` is the furthest end so far, and
        // only what lies beyond it is added. The intervals 0-4000, 2000-3000 and 3000-6000 add
        // 4000, nothing and 2000, which makes 6 s.
        std::sort(moving.begin(), moving.end());
        std::int64_t covered = 0;
        std::optional<std::int64_t> reached;
        for (const auto& [from, to] : moving) {
            const std::int64_t start = reached ? std::max(from, *reached) : from;
            if (to > start) {
                covered += to - start;
            }
            reached = reached ? std::max(*reached, to) : to;
        }
        statistics.movingTime = static_cast<double>(covered) / 1000;
        // Given speeds take precedence, and moving intervals without one are then left out of the
        // average. The other branch divides by the plain sum of times, not by `covered`, because
        // the distance also counts overlaps twice: two logs of the same 100 s at 10 m/s give 2000
        // m over 200 s, still 10 m/s.
        if (m_movingSpeedTime > 0) {
            statistics.averageMovingSpeed = m_speedTimesTime / m_movingSpeedTime;
        } else if (m_movingSeconds > 0) {
            statistics.averageMovingSpeed = m_movingDistance / m_movingSeconds;
        }
    }
    return statistics;
}

TrackStatistics StatisticsOf(std::span<const Fix> path, const FixTexts& texts) {
    StatisticsSum sum;
    sum.Add(path, texts);
    return sum.Result();
}

}  // namespace convert
