#pragma once
// What every document of fixes draws: the log's fixes dated, kept, split and simplified as the
// choice asks (DateFilterAndSplit, SimplifyTrack), counted in `counts`.

#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "convert/track/FixTexts.h"
#include "convert/track/Fixes.h"
#include "convert/track/SimplifyTrack.h"
#include "convert/track/StatisticsSum.h"

namespace convert {

// Marks the fixes that the shape's simplification keeps (--simplify, --max-points), counting
// the fixes before and the largest distance of one left out in `counts`; false, and nothing
// marked, when it asks for none. `stop` may cut it short, and `progress` is told how far it is.
bool MarkShape(std::vector<Fix>& fixes, const ShapeChoice& shape, RunCounts& counts,
               const StopCheck& stop = {}, const ShapeProgress& progress = {});

// True when the path is timed (DateFilterAndSplit). The trip's statistics, of the path before
// it is simplified (which only draws it), go into `counts.statistics`, and are added to `trip`
// when given; the altitudes come from `texts`. `stop` may cut the simplification short, and
// `progress` is told how far it is.
bool ShapePath(std::vector<Fix>& fixes, const DocumentChoice& choice, const char* log,
               RunCounts& counts, const FixTexts& texts, StatisticsSum* trip = nullptr,
               const StopCheck& stop = {}, const ShapeProgress& progress = {});

}  // namespace convert
