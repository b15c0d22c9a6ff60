#pragma once

#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/base/RunCounts.h"
#include "convert/track/Fix.h"

namespace convert {

// Leaves out the fixes that `filter` refuses, counting each kind in `counts` (their lines in
// `log`, when given): an HDOP above its most, fewer satellites than its least, and a spike, a
// fix whose speeds from the kept fix before it and to the fix after it both exceed its most
// (after one is left out, its neighbours are compared again; the first and last fix have no
// such pair). A loss of fix before a fix left out belongs to the next one kept, and
// `lossAfterLast`, when given, says whether one came after the last.
void LeaveOutFiltered(std::vector<Fix>& fixes, const FilterChoice& filter, const char* log,
                      RunCounts& counts, bool* lossAfterLast);

}  // namespace convert
