/*
 * Judges the fixes in one pass, handing each to KeptFixes to be kept or left out. The limits on
 * HDOP and satellites look at one fix alone, so they come first, and a refused fix takes no part
 * in a speed. A spike shows only once the fix after it is known, so each fix that passes may first
 * remove the ones kept just before it.
 */
#include "convert/track/FilterFixes.h"

#include <algorithm>

#include "convert/base/Calendar.h"
#include "convert/track/GreatCircle.h"
#include "convert/track/KeptFixes.h"

namespace convert {

namespace {

// Whether going from `from` to `to` takes a speed above `most` metres per second; false where
// their times cannot tell.
bool FasterThan(const Fix& from, const Fix& to, double most) {
    if (!from.HasTimestamp() || !to.HasTimestamp()) {
        return false;
    }
    const std::int64_t milliseconds =
        (std::int64_t{to.day} - from.day) * kMillisecondsPerDay +
        (std::int64_t{to.millisecond} - std::int64_t{from.millisecond});
    // Two fixes at the same time, or out of order, give no speed, so they never make a spike.
    if (milliseconds <= 0) {
        return false;
    }
    const double metres = GroundDistance(from.longitude, from.latitude, to.longitude, to.latitude);
    // Multiplied out instead of divided: 50 m in 1000 ms against a most of 40 compares 50,000 with
    // 40,000, which is faster.
    return metres * 1000 > most * static_cast<double>(milliseconds);
}

}  // namespace

void LeaveOutFiltered(std::vector<Fix>& fixes, const FilterChoice& filter, const char* log,
                      RunCounts& counts, bool* lossAfterLast) {
    if (!filter.Filters()) {
        return;
    }
    // A spike is a speed between two times: without them the filter has nothing to go by.
    if (filter.maxSpeed) {
        counts.speedFilterIdle = std::count_if(fixes.begin(), fixes.end(), [](const Fix& fix) {
                                     return fix.HasTimestamp();
                                 }) < 2;
    }
    const auto line = [log](const Fix& fix) { return log != nullptr ? log + fix.line : nullptr; };
    KeptFixes kept(fixes);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const Fix fix = fixes[i];
        const FixData& data = fix.data;
        // A value that the fix lacks refuses nothing. A fix that fails both limits is counted
        // once, under HDOP.
        SkipCount* refused = filter.maxHdop && data.Has(FixValue::Hdop) &&
                                     data.Value(FixValue::Hdop) > *filter.maxHdop
                                 ? &counts.hdopFixes
                             : filter.minSatellites && data.Has(FixCount::Satellites) &&
                                     data.Get(FixCount::Satellites) < *filter.minSatellites
                                 ? &counts.satelliteFixes
                                 : nullptr;
        if (refused != nullptr) {
            refused->Add(line(fix));
            kept.LeaveOut(fix);
            continue;
        }
        // With a most of 50: 0 m at 0 s and 1000 m at 1 s are kept, then 20 m at 2 s arrives. The
        // speeds are 1000 and 980, so the middle one goes; one fix remains and the loop ends.
        while (filter.maxSpeed && kept.Count() >= 2 &&
               FasterThan(kept.Last(1), kept.Last(), *filter.maxSpeed) &&
               FasterThan(kept.Last(), fix, *filter.maxSpeed)) {
            counts.spikeFixes.Add(line(kept.Last()));
            kept.LeaveOutLast();
        }
        kept.Keep(fix);
    }
    kept.Finish(lossAfterLast);
}

}  // namespace convert
