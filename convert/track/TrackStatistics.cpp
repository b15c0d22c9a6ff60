#include "convert/track/TrackStatistics.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "convert/read/NmeaTime.h"
#include "convert/track/GreatCircle.h"

namespace convert {

namespace {

std::int64_t Milliseconds(const Fix& fix) {
    return static_cast<std::int64_t>(fix.day) * kMillisecondsPerDay + fix.millisecond;
}

std::optional<double> SpeedOf(const Fix& fix) {
    return fix.data.speed.Has() ? std::optional<double>(fix.data.SpeedMetresPerSecond())
                                : std::nullopt;
}

// The counted climb and descent: a change counts once it reaches kClimbStep from the altitude
// where the last one was counted.
class Climbs {
public:
    void Add(double altitude) {
        m_any = true;
        if (!m_hasReference) {
            m_reference = altitude;
            m_hasReference = true;
            return;
        }
        if (altitude - m_reference >= kClimbStep) {
            m_ascent += altitude - m_reference;
            m_reference = altitude;
        } else if (m_reference - altitude >= kClimbStep) {
            m_descent += m_reference - altitude;
            m_reference = altitude;
        }
    }
    void StartSegment() { m_hasReference = false; }
    void Into(TrackStatistics& statistics) const {
        if (m_any) {
            statistics.ascent = m_ascent;
            statistics.descent = m_descent;
        }
    }

private:
    double m_reference = 0;
    bool m_hasReference = false;  // none at a segment's start
    bool m_any = false;
    double m_ascent = 0;
    double m_descent = 0;
};

}  // namespace

TrackStatistics StatisticsOf(std::span<const Fix> path, const FixTexts& texts) {
    TrackStatistics statistics;
    statistics.fixes = path.size();
    Climbs climbs;
    double movingTime = 0;
    double movingDistance = 0;
    double movingSpeedTime = 0;  // of the moving time, the time that the receiver gave speeds for
    double speedTimesTime = 0;
    bool anyInterval = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Fix& fix = path[i];
        if (i == 0 || fix.segmentStart) {
            // The climb across a gap between segments is no climb.
            ++statistics.segments;
            climbs.StartSegment();
        }
        if (const std::optional<double> altitude = AltitudeOf(fix, texts)) {
            climbs.Add(*altitude);
            statistics.highest = std::max(statistics.highest.value_or(*altitude), *altitude);
            statistics.lowest = std::min(statistics.lowest.value_or(*altitude), *altitude);
        }
        if (const std::optional<double> speed = SpeedOf(fix)) {
            statistics.maxSpeed = std::max(statistics.maxSpeed.value_or(*speed), *speed);
        }
        if (fix.HasTimestamp()) {
            const std::int64_t at = Milliseconds(fix);
            statistics.earliest = std::min(statistics.earliest.value_or(at), at);
            statistics.latest = std::max(statistics.latest.value_or(at), at);
        }
        if (i == 0 || fix.segmentStart) {
            continue;
        }
        const Fix& before = path[i - 1];
        const double distance =
            GroundDistance(before.longitude, before.latitude, fix.longitude, fix.latitude);
        statistics.length += distance;
        if (!fix.HasTimestamp() || !before.HasTimestamp()) {
            continue;
        }
        const double took = static_cast<double>(Milliseconds(fix) - Milliseconds(before)) / 1000;
        if (took <= 0) {
            continue;
        }
        anyInterval = true;
        std::optional<double> said = SpeedOf(fix);
        if (!said) {
            said = SpeedOf(before);
        }
        const bool moving = said ? *said > kMovingSpeed : distance / took > kMovingSpeed;
        if (!moving) {
            continue;
        }
        movingTime += took;
        movingDistance += distance;
        if (said) {
            movingSpeedTime += took;
            speedTimesTime += *said * took;
        }
    }
    climbs.Into(statistics);
    if (anyInterval) {
        statistics.movingTime = movingTime;
        if (movingSpeedTime > 0) {
            statistics.averageMovingSpeed = speedTimesTime / movingSpeedTime;
        } else if (movingTime > 0) {
            statistics.averageMovingSpeed = movingDistance / movingTime;
        }
    }
    return statistics;
}

}  // namespace convert
