#pragma once

#include "convert/ConvertToKml.h"
#include "convert/TrackDocument.h"

namespace kml {

// Reads the log's `size` bytes (followed by the run's padding), line by line, and hands every
// position sentence that the run's choice accepts to `document`, between its Begin and End,
// counting in the run's counts what it found and what it skipped. Stops reading early once
// the document has failed.
void ReadPositions(const char* log, DWORD size, const RunContext& run, TrackDocument& document);

}  // namespace kml
