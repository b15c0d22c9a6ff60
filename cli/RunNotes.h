#pragma once

#include <string>
#include <vector>

#include "convert/Recognition.h"

namespace cli {

// What the command line tells of a log that converted: that its document has no track, and
// why that may be; how many sentences failed their checksum. One text per line, no prefix.
std::vector<std::string> RunNotes(const kml::RunCounts& counts);

}  // namespace cli
