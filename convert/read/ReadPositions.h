#pragma once

#include <functional>

#include "convert/base/RunCounts.h"
#include "convert/read/Recognition.h"
#include "convert/read/SentenceFieldTable.h"
#include "convert/read/SentenceSink.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// What reading takes of a run: the table each sentence is split into, what to read (and
// whether the receiver's data sentences too), whether a
// GGA of fix quality 0 is a loss of fix (when the path is split at one), where to count what
// it found, and a progress report, called (when set) with the bytes scanned and the log's size
// at the first line and then every mebibyte.
struct ReadContext {
    SentenceFieldTable& fields;
    const SentenceChoice& choice;
    bool receiverData;  // the sentences of the receiver's data too (see Recognise)
    bool qualityZeroIsFixLoss;
    RunCounts& counts;
    const std::function<void(DWORD scanned, DWORD size)>& onProgress;
};

// Reads the log's `size` bytes (followed by the run's padding), line by line, and hands every
// position sentence that the run's choice accepts to `document`, between its Begin and End,
// counting in the run's counts what it found and what it skipped. Stops reading early once
// the document has failed.
void ReadPositions(const char* log, DWORD size, const ReadContext& run, SentenceSink& document);

}  // namespace convert
