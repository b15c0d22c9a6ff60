// The conversion run: reads the whole log, then hands its position sentences to the document.

#include "convert/ConvertLog.h"

#include <memory>

#include "convert/documents/DocumentOutput.h"
#include "convert/documents/MakeDocument.h"
#include "convert/read/ReadLog.h"
#include "convert/read/ReadPositions.h"

namespace convert {

void NumberSkipLines(RunCounts& counts, const char* log, std::size_t size) {
    for (SkipCount* skips : {&counts.checksumSkips, &counts.fixSkips, &counts.outsideSkips,
                             &counts.refusedValues, &counts.untimedFixes, &counts.unorderedFixes,
                             &counts.leapSecondFixes, &counts.outOfCalendarFixes, &counts.hdopFixes,
                             &counts.satelliteFixes, &counts.spikeFixes}) {
        if (skips->first != nullptr) {
            skips->firstLine =
                LineNumberAt(log, size, static_cast<std::size_t>(skips->first - log));
            skips->first = nullptr;
        }
    }
}

int ConvertLog(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    DocumentOutput output(run.errors, hOutputFile, run.document.Kind(), run.document.discard);
    FragmentWriter& writer = output.Writer();
    RunCounts& counts = run.counts;
    counts = {};

    // The log is read before anything is written, so a failed read leaves the output empty.
    mfc::Buffer buffer;
    DWORD bytesRead = 0;
    if (!ReadLog(hInputFile, buffer, bytesRead)) {
        run.errors.ReportLastError(FailedFile::Log);
        return -1;
    }

    const std::unique_ptr<TrackDocument> document =
        MakeDocument(run.document.kind, writer, hOutputFile, run.Writing());
    ReadPositions(buffer.get(), bytesRead, run.Reading(), *document);
    output.Finish();

    NumberSkipLines(counts, buffer.get(), bytesRead);
    return writer.Failed() ? -1 : 0;
}

}  // namespace convert
