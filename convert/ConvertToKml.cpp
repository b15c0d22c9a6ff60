// The conversion run: reads the whole log, then hands its position sentences to the document.

#include "convert/ConvertToKml.h"

#include "convert/Kml20Document.h"
#include "convert/Kml22Document.h"
#include "convert/ReadLog.h"
#include "convert/ReadPositions.h"

namespace kml {

int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    KmlWriter writer(run.errors);
    RunCounts& counts = run.counts;
    counts = {};

    // The log is read before anything is written, so a failed read leaves the output empty.
    mfc::Buffer buffer;
    DWORD bytesRead = 0;
    if (!ReadLog(hInputFile, buffer, bytesRead)) {
        run.errors.ReportLastError(FailedFile::Log);
        return -1;
    }

    Kml20Document kml20(writer, hOutputFile, run.inputFile, run.view);
    Kml22Document kml22(writer, hOutputFile, run);
    TrackDocument& document = run.document.kml22 ? static_cast<TrackDocument&>(kml22)
                                                 : static_cast<TrackDocument&>(kml20);
    ReadPositions(buffer.get(), bytesRead, run, document);

    for (SkipCount* skips :
         {&counts.checksumSkips, &counts.fixSkips, &counts.untimedFixes, &counts.unorderedFixes}) {
        if (skips->first != nullptr) {
            skips->firstLine = LineNumberAt(buffer.get(), bytesRead,
                                            static_cast<std::size_t>(skips->first - buffer.get()));
            skips->first = nullptr;
        }
    }
    return writer.Failed() ? -1 : 0;
}

}  // namespace kml
