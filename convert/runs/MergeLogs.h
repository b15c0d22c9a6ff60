#pragma once
// A merge (--merge): several logs into one document. Each log is opened, read, dated, filtered,
// split and simplified by itself, as a run of its own would, and becomes one or more segments;
// it is closed and its buffer goes before the next is opened, so that the run holds the fixes
// and their texts, not the logs, and one open file at a time. The logs go in the order of their
// first timed fix (those without one after, in the order given), each whole: logs whose times
// overlap are not interleaved, and each log that begins before an earlier one ends is told with it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "convert/runs/ConvertLog.h"

namespace convert {

// What a merge found of each log, in the order given, and of them all.
struct MergeOutcome {
    struct Log {
        RunCounts counts;       // its own, its statistics included
        DWORD readError = 0;    // the error of an open or a read that failed; then it has no fixes
        bool timed = false;     // its fixes are dated
        std::size_t fixes = 0;  // those it gave the document
    };
    std::vector<Log> logs;
    std::vector<std::size_t> order;  // the logs' indexes in the document's order
    // The pairs, by place in `order`, whose times overlap: a log that begins before the end of
    // the latest-ending log before it, with that log.
    std::vector<std::pair<std::size_t, std::size_t>> overlaps;
    bool timed = false;    // the document is a track in time
    bool anyRead = false;  // a log was read: else no document is written
};

// The run's context as for one log (its inputFile names the document); `counts` takes the whole
// document's. 0 when the document was written, or nothing was because no log could be read;
// -1 after a failure of the document, reported to `run.errors`. A log that cannot be opened or
// read is left out and its error kept in `outcome`. CMemoryException when the fixes outgrow
// the memory.
int MergeLogs(std::span<const std::string> logs, HANDLE hOutputFile, const RunContext& run,
              MergeOutcome& outcome);

}  // namespace convert
