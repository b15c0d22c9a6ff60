#include "convert/track/DateFilterAndSplit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "convert/base/Calendar.h"
#include "convert/track/FilterFixes.h"
#include "convert/track/GreatCircle.h"
#include "convert/track/KeptFixes.h"

namespace convert {

namespace {

// Why a new segment starts at `fix`, after `previous`, or nothing when it goes on.
std::optional<SplitReason> SplitBefore(const Fix& previous, const Fix& fix, bool timed,
                                       const ShapeChoice& shape) {
    if (timed && !fix.LaterThan(previous)) {
        return SplitReason::kBackInTime;
    }
    if (shape.splitFixLoss && fix.lostBefore) {
        return SplitReason::kFixLoss;
    }
    if (shape.splitTime && fix.HasTimestamp() && previous.HasTimestamp() &&
        static_cast<double>(std::llabs(fix.Timestamp() - previous.Timestamp())) >
            *shape.splitTime) {
        return SplitReason::kTimeGap;
    }
    if (shape.splitDistance && GroundDistance(previous.longitude, previous.latitude, fix.longitude,
                                              fix.latitude) > *shape.splitDistance) {
        return SplitReason::kJump;
    }
    return std::nullopt;
}

// A time that an XML Schema dateTime cannot hold has no place in a track in time, which writes
// one for each fix: 23:59:60, and a day before 0001-01-01 or after 9999-12-31 (a date given, a
// rollover or a midnight away from them). Its fix is left out, and a loss of fix before it
// belongs to the next one. (The other documents write such a fix without its time.)
void LeaveOutUnwritableTimes(std::vector<Fix>& fixes, const char* log, RunCounts& counts,
                             bool* lossAfterLast) {
    const auto leap = [](const Fix& fix) {
        return fix.HasTime() && fix.millisecond >= kMillisecondsPerDay;
    };
    const auto outside = [&leap](const Fix& fix) {
        return fix.HasTimestamp() && !leap(fix) && !fix.HasWritableTime();
    };
    if (std::none_of(fixes.begin(), fixes.end(),
                     [&](const Fix& fix) { return leap(fix) || outside(fix); })) {
        return;
    }
    KeptFixes kept(fixes);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const Fix& fix = fixes[i];
        if (leap(fix) || outside(fix)) {
            (leap(fix) ? counts.leapSecondFixes : counts.outOfCalendarFixes)
                .Add(log != nullptr ? log + fix.line : nullptr);
            kept.LeaveOut(fix);
        } else {
            kept.Keep(fix);
        }
    }
    kept.Finish(lossAfterLast);
}

}  // namespace

bool DateFilterAndSplit(std::vector<Fix>& fixes, const DocumentChoice& choice, const char* log,
                        RunCounts& counts, bool* lossAfterLast) {
    const ShapeChoice& shape = choice.shape;
    // Every document of fixes dates them the same way, whatever it writes.
    DateFixes(fixes, counts.logHasDate, choice.date);
    counts.dateGiven = choice.date.has_value();
    if (choice.time) {
        LeaveOutUnwritableTimes(fixes, log, counts, lossAfterLast);
    }
    LeaveOutFiltered(fixes, choice.filter, log, counts, lossAfterLast);
    bool timed = false;
    if (choice.time) {
        const bool splits = shape.Splits();
        const auto keeps = [splits](const Fix& fix, const Fix* previous) {
            return fix.HasTimestamp() && (previous == nullptr || fix.LaterThan(*previous) ||
                                          (splits && previous->LaterThan(fix)));
        };
        std::size_t kept = 0;
        const Fix* previous = nullptr;
        for (const Fix& fix : fixes) {
            if (keeps(fix, previous)) {
                ++kept;
                previous = &fix;
            }
        }
        // Without two timed fixes the path keeps every fix, untimed.
        timed = kept >= 2;
        counts.timeless = !timed;
        if (timed) {
            KeptFixes track(fixes);
            for (std::size_t i = 0; i < fixes.size(); ++i) {
                const Fix fix = fixes[i];
                if (keeps(fix, track.Count() > 0 ? &track.Last() : nullptr)) {
                    track.Keep(fix);
                } else {
                    (fix.HasTimestamp() ? counts.unorderedFixes : counts.untimedFixes)
                        .Add(log != nullptr ? log + fix.line : nullptr);
                    track.LeaveOut(fix);
                }
            }
            track.Finish(lossAfterLast);
        }
    }
    DWORD segments = 0;
    DWORD singleFixSegments = 0;
    std::size_t runLength = 0;  // of the segment so far
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const std::optional<SplitReason> reason =
            i == 0 ? std::nullopt : SplitBefore(fixes[i - 1], fixes[i], timed, shape);
        fixes[i].segmentStart = i == 0 || reason.has_value();
        if (reason) {
            ++counts.splits[static_cast<std::size_t>(*reason)];
        }
        if (fixes[i].segmentStart) {
            singleFixSegments += runLength == 1 ? 1 : 0;
            runLength = 0;
            ++segments;
        }
        ++runLength;
    }
    if (shape.Splits()) {
        counts.segments = segments;
        counts.singleFixSegments = singleFixSegments + (runLength == 1 ? 1 : 0);
    }
    return timed;
}

std::size_t SegmentEnd(const std::vector<Fix>& fixes, std::size_t begin) {
    std::size_t end = begin + 1;
    while (end < fixes.size() && !fixes[end].segmentStart) {
        ++end;
    }
    return end;
}

}  // namespace convert
