#pragma once
// --merge on the command line: its logs into the one document of --output, each log's notes
// after its name and the whole's after the document's.

#include <string>
#include <vector>

#include "cli/Options.h"
#include "cli/ProgressLine.h"

namespace cli {

// Merges `logs` as the options say; false when a log could not be read or the document could
// not be written (the others still make the document).
bool RunMerge(const Options& options, const std::vector<std::string>& logs, ProgressLine& progress);

}  // namespace cli
