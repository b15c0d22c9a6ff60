#pragma once

#include <string>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/base/RunCounts.h"

namespace convert {

// What a run tells of a log that converted: that its document has no track, or
// a track shorter than another talker's, and why that may be; how many sentences were skipped
// for their checksum or their fix; the track's statistics, in the document's speed unit and
// time zone. One text per line, no prefix.
std::vector<std::string> RunNotes(const RunCounts& counts, const DocumentChoice& document);

}  // namespace convert
