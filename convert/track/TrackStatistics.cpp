/*
 * Sums up paths of fixes in one pass each, keeping totals that can be merged with those of other
 * paths and read at the end. Each fix first updates the altitude, speed and time figures, then the
 * stretch from the fix before it adds to the length and, if it is timed and fast enough, to the
 * moving totals. Every total is a plain sum or an extreme, so merging needs no second look at the
 * fixes. Result() only derives the averages and fills in the figures that had data.
 */
#include "convert/track/TrackStatistics.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "convert/track/GreatCircle.h"

namespace convert {

namespace {

// The Has() test keeps a fix that gives no speed apart from one that gives a speed of 0: the first
// leaves the moving test to other data, the second says that the receiver stood still.
std::optional<double> SpeedOf(const Fix& fix) {
    return fix.data.speed.Has() ? std::optional<double>(fix.data.SpeedMetresPerSecond())
                                : std::nullopt;
}

// Keeps `value` as the highest or lowest of `kept`.
void KeepMax(std::optional<double>& kept, double value) {
    kept = std::max(kept.value_or(value), value);
}
void KeepMin(std::optional<double>& kept, double value) {
    kept = std::min(kept.value_or(value), value);
}

}  // namespace

void StatisticsSum::Add(std::span<const Fix> path, const FixTexts& texts) {
    TrackStatistics& known = m_known;
    known.fixes += path.size();
    // A change counts once it reaches kClimbStep from the altitude where the last one was
    // counted; the climb across a gap between segments is no climb.
    double reference = 0;
    // A separate flag, because 0 is a valid altitude and cannot stand for "none yet".
    bool hasReference = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Fix& fix = path[i];
        const bool starts = i == 0 || fix.segmentStart;
        if (starts) {
            ++known.segments;
            hasReference = false;
        }
        if (const std::optional<double> altitude = AltitudeOf(fix, texts)) {
            m_anyAltitude = true;
            // The reference moves only when a change is counted, so small steps in one direction
            // still add up: 100, 102, 104, 106 counts 6 at the last fix. A dip that is too small
            // leaves it alone: 100, 98, 103 counts nothing, as 103 is only 3 above 100.
            if (!hasReference) {
                reference = *altitude;
                hasReference = true;
            } else if (*altitude - reference >= kClimbStep) {
                m_ascent += *altitude - reference;
                reference = *altitude;
            } else if (reference - *altitude >= kClimbStep) {
                m_descent += reference - *altitude;
                reference = *altitude;
            }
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
        // The first fix of a segment has no stretch behind it, and for i == 0 there is no path[i -
        // 1] to read.
        if (starts) {
            continue;
        }
        const Fix& before = path[i - 1];
        const double distance =
            GroundDistance(before.longitude, before.latitude, fix.longitude, fix.latitude);
        known.length += distance;
        if (!fix.HasTimestamp() || !before.HasTimestamp()) {
            continue;
        }
        const double took = static_cast<double>(fix.Timestamp() - before.Timestamp()) / 1000;
        // Two fixes at the same instant would make the speed below a division by zero, and time
        // that runs backwards would take away from the moving time. Their distance is already in
        // the length.
        if (took <= 0) {
            continue;
        }
        m_anyInterval = true;
        std::optional<double> said = SpeedOf(fix);
        if (!said) {
            said = SpeedOf(before);
        }
        // A given speed decides alone, even where the positions suggest otherwise. Without one, 5
        // m in 10 s is 0.5 m/s, above the limit of about 0.28, and counts as moving.
        const bool moving = said ? *said > kMovingSpeed : distance / took > kMovingSpeed;
        if (!moving) {
            continue;
        }
        m_movingTime += took;
        m_movingDistance += distance;
        // Kept apart from the moving time, so that stretches without a given speed do not pull the
        // average down.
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
    // A single test is enough, since the two timestamps are set together, as are the two altitude
    // extremes further down.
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
    m_movingTime += other.m_movingTime;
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
    // True as soon as one stretch was timed, moving or not, so a receiver that stood still gets a
    // moving time of 0 and no average, as both divisors are then 0.
    if (m_anyInterval) {
        statistics.movingTime = m_movingTime;
        // The time-weighted average of the given speeds is preferred; distance over time serves
        // only when no moving stretch had a speed.
        if (m_movingSpeedTime > 0) {
            statistics.averageMovingSpeed = m_speedTimesTime / m_movingSpeedTime;
        } else if (m_movingTime > 0) {
            statistics.averageMovingSpeed = m_movingDistance / m_movingTime;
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
