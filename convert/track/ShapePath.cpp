/*
 * Takes a log's fixes through filtering and splitting, then statistics, then simplification, all
 * on the one vector, which shrinks in place. Marking and erasing are separate steps, so MarkShape
 * alone leaves the vector's size as it was.
 */
#include "convert/track/ShapePath.h"

#include "convert/track/DateFilterAndSplit.h"
#include "convert/track/SimplifyTrack.h"

namespace convert {

bool MarkShape(std::vector<Fix>& fixes, const ShapeChoice& shape, RunCounts& counts,
               const StopCheck& stop, const ShapeProgress& progress) {
    if (!shape.simplify && !shape.maxPoints) {
        return false;
    }
    counts.simplifiedFrom = static_cast<DWORD>(fixes.size());
    // With both choices set, the tolerance goes along with the budget, and splitting ends at
    // whichever is met first.
    if (shape.maxPoints) {
        counts.leftOutWithin =
            MarkSimplifiedToBudget(fixes, *shape.maxPoints, shape.simplify, stop, progress);
    } else {
        MarkSimplified(fixes, *shape.simplify, stop, progress);
    }
    return true;
}

bool ShapePath(std::vector<Fix>& fixes, const DocumentChoice& choice, const char* log,
               RunCounts& counts, const FixTexts& texts, StatisticsSum* trip, const StopCheck& stop,
               const ShapeProgress& progress) {
    const bool timed = DateFilterAndSplit(fixes, choice, log, counts);
    StatisticsSum statistics;
    statistics.Add(fixes, texts);
    counts.statistics = statistics.Result();
    if (trip != nullptr) {
        trip->Add(statistics);
    }
    if (MarkShape(fixes, choice.shape, counts, stop, progress)) {
        // Only after MarkShape returned true: otherwise it has not set the `kept` marks this
        // erases by.
        LeaveOutUnkept(fixes);
        counts.simplifiedTo = static_cast<DWORD>(fixes.size());
    }
    return timed;
}

}  // namespace convert
