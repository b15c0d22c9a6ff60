#pragma once

#include <functional>
#include <string_view>

#include "convert/base/DocumentChoice.h"
#include "convert/base/ErrorSink.h"
#include "convert/base/RunCounts.h"
#include "convert/base/ViewTexts.h"
#include "convert/documents/DocumentContext.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/read/ReadPositions.h"
#include "convert/read/Recognition.h"
#include "convert/read/SentenceFieldTable.h"
#include "convert/track/SimplifyTrack.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// What a long run reports as it goes, each part when set: the bytes scanned and the log's size,
// at the first line and then every mebibyte; and, while the path is simplified, how far that is.
struct ProgressReport {
    std::function<void(DWORD scanned, DWORD size)> reading;
    ShapeProgress shaping;
};

// Everything one run uses besides its two handles: where failures go, the table each sentence is
// split into, what to read, where to count what it found, the texts of the document, its
// progress report, and which document to write.
struct RunContext {
    ErrorSink& errors;
    SentenceFieldTable& fields;
    const SentenceChoice& choice;
    RunCounts& counts;
    std::string_view inputFile;
    ViewTexts view;
    const ProgressReport& progress;
    const DocumentChoice& document;

    // What its reading takes, and what its document of fixes takes.
    ReadContext Reading() const {
        return {fields, choice,          document.Kind().fromFixes, document.shape.splitFixLoss,
                counts, progress.reading};
    }
    DocumentContext Writing() const {
        return {inputFile, inputFile, view, document, counts, progress.shaping};
    }
};

// Once a log's skips are counted: the line of each kind's first, in the log's `size` bytes.
void NumberSkipLines(RunCounts& counts, const char* log, std::size_t size);

// The conversion run: reads the whole log, picks out the position sentences and drives the
// writer in the document's order. 0 when the whole document was written, -1 after a failure
// that has been reported to `errors`. CMemoryException when the log's buffer cannot
// be had.
int ConvertLog(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run);

}  // namespace convert
