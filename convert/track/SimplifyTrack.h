#pragma once
// The second filter between the fixes of a log and its document: a path simplified to a
// distance that no fix of it exceeds.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "convert/track/Fixes.h"

namespace convert {

// Asked between pieces of a long simplification, at least every few milliseconds: true ends it
// at once, and what it leaves is of no use.
using StopCheck = std::function<bool()>;
// Told, as often as the stop is asked, how far a simplification is: so many parts of so many.
using ShapeProgress = std::function<void(std::size_t done, std::size_t of)>;

// Leaves out fixes of each segment (DateFilterAndSplit marks their starts) so that every fix left
// out lies within `tolerance` metres on the ground of the path through the fixes kept, by the
// Douglas-Peucker rule: between two kept fixes, the fix farthest from the great-circle arc
// that joins them is kept too while it lies farther than the tolerance. Each segment keeps its
// first and last fix; the fixes kept are unchanged, in their order. The distance is the
// great-circle distance, on the sphere of GroundDistance, from a fix to the nearest point of
// that arc: exact but for rounding.
void SimplifyTrack(std::vector<Fix>& fixes, double tolerance, const StopCheck& stop = {},
                   const ShapeProgress& progress = {});

// The same rule for a path of at most `budget` fixes, with as few left out as it allows: the
// spans are split farthest fix first, until the path holds `budget` fixes, or, with a
// tolerance, until no fix lies farther than it (then the path is SimplifyTrack's). The ends of
// the segments are always kept, even beyond the budget. Returns the largest distance in
// metres from a fix left out to the path.
double SimplifyTrackToBudget(std::vector<Fix>& fixes, std::size_t budget,
                             std::optional<double> tolerance, const StopCheck& stop = {},
                             const ShapeProgress& progress = {});

// The same two, leaving every fix in place, marked `kept` or not (a follow keeps its fixes for
// the next document, and copies out those kept).
void MarkSimplified(std::vector<Fix>& fixes, double tolerance, const StopCheck& stop = {},
                    const ShapeProgress& progress = {});
double MarkSimplifiedToBudget(std::vector<Fix>& fixes, std::size_t budget,
                              std::optional<double> tolerance, const StopCheck& stop = {},
                              const ShapeProgress& progress = {});

// Leaves out the fixes that are not marked `kept`.
void LeaveOutUnkept(std::vector<Fix>& fixes);

// That distance in metres, from the fix `p` to the arc from `a` to `b`.
double DistanceToArc(const Fix& p, const Fix& a, const Fix& b);

}  // namespace convert
