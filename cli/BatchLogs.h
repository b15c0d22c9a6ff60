#pragma once
// A batch of logs converted one after the other: none of them may be written over before it is
// read.

#include <string>
#include <vector>

namespace cli {

// For each of `kmlFiles` (the document of the log at the same place in `logs`), the log of the
// batch that is that very file, whatever path names it, or "" where there is none. A log that
// does not exist yet is no file of the batch.
std::vector<std::string> LogsWrittenOver(const std::vector<std::string>& logs,
                                         const std::vector<std::string>& kmlFiles);

}  // namespace cli
