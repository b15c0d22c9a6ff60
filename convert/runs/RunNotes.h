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

// The talkers not read whose GGA and RMC sentences the log held: as a text names them ("GL,
// GN"), as --talker takes them ("GL,GN"), and how many sentences they gave.
struct OtherTalkerNames {
    std::string shown;
    std::string option;
    DWORD sentences = 0;
    bool several = false;
};
OtherTalkerNames OtherTalkerNamesOf(const RunCounts& counts);

}  // namespace convert
