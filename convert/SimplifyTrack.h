#pragma once
// The second filter between the fixes of a log and its document: a path simplified to a
// distance that no fix of it exceeds.

#include <vector>

#include "convert/Fixes.h"

namespace kml {

// Leaves out fixes of each segment (SplitTrack marks their starts) so that every fix left out
// lies within `tolerance` metres on the ground of the path through the fixes kept, by the
// Douglas-Peucker rule: between two kept fixes, the fix farthest from the great-circle arc
// that joins them is kept too while it lies farther than the tolerance. Each segment keeps its
// first and last fix; the fixes kept are unchanged, in their order. The distance is the
// great-circle distance, on the sphere of GroundDistance, from a fix to the nearest point of
// that arc: exact but for rounding.
void SimplifyTrack(std::vector<Fix>& fixes, double tolerance);

// That distance in metres, from the fix `p` to the arc from `a` to `b`.
double DistanceToArc(const Fix& p, const Fix& a, const Fix& b);

}  // namespace kml
