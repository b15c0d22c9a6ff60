#pragma once
// The first of the filters between the fixes of a log and its document: which fixes the path
// keeps, and where it is split into segments, each an unbroken run of fixes.

#include <cstddef>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "convert/track/Fixes.h"

namespace convert {

// Dates the fixes, keeps those that a timed track keeps, and marks the
// first fix of each segment, counting in `counts` what was left out (its lines in `log`) and
// why each split was made. True when the path is timed: two fixes or more with a timestamp.
//
// A timed track keeps the fixes with a timestamp later than the one kept before; when a split
// option is given, one earlier than it starts a new segment instead, and only an equal one is
// left out. A new segment starts where the log lost its fix between two fixes, where their
// timestamps lie more than the split time apart, or where they lie more than the split
// distance apart on the ground, as the choice asks. `lossAfterLast`, when given, says whether
// fixes left out after the last one kept had lost the fix: a loss that belongs to the next fix
// to come (a follow's).
bool DateFilterAndSplit(std::vector<Fix>& fixes, const DocumentChoice& choice, const char* log,
                        RunCounts& counts, bool* lossAfterLast = nullptr);

// Where the segment that begins at `begin` ends: at the next fix that starts one, or at the end.
std::size_t SegmentEnd(const std::vector<Fix>& fixes, std::size_t begin);

}  // namespace convert
