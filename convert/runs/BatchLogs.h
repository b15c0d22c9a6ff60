#pragma once
// A batch of logs converted one after the other: none of them may be written over before it is
// read, and no two of them may write one file.

#include <optional>
#include <string>
#include <vector>

namespace convert {

// For each log of `logs` (its document going to the KML file at the same place in `kmlFiles`),
// why it is not converted, or "" where nothing is in the way:
// - its KML file is another log of the batch, read before or after it, whatever path names it
//   (standard input being the log "-");
// - or its KML file is that of a log before it, and one of the two is standard output, so that
//   one document would go into the other's file.
// A file that does not exist yet is no file of the batch. Files are compared by identity, one
// looked at after the other, in n log n.
std::vector<std::string> BatchRefusals(const std::vector<std::string>& logs,
                                       const std::vector<std::string>& kmlFiles);

// Two logs of `logs` that are one file, whatever paths name them, as a usage error of a merge,
// which reads each log once; nothing when every log is a file of its own.
std::optional<std::string> RepeatedLog(const std::vector<std::string>& logs);

}  // namespace convert
