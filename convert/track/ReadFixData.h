#pragma once

#include "convert/base/RunCounts.h"
#include "convert/read/SentenceSink.h"
#include "convert/track/FixData.h"

namespace convert {

// Takes into `data` each value of the sentence that its kind carries and `data` has none of
// yet: an epoch's values come from the first of its sentences that has them. A value written
// that its field cannot hold, for its digits or its range, is none, and counted in `refused`.
// True when it took any.
bool TakeFixData(const Sentence& sentence, FixData& data, SkipCount& refused);

}  // namespace convert
