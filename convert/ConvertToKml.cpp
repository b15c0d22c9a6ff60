// The conversion run: reads the whole log, then hands its position sentences to the document.

#include "convert/ConvertToKml.h"

#include <optional>

#include "convert/documents/GpxDocument.h"
#include "convert/documents/Kml20Document.h"
#include "convert/documents/Kml22Document.h"
#include "convert/documents/KmzArchive.h"
#include "convert/read/ReadLog.h"
#include "convert/read/ReadPositions.h"

namespace kml {

namespace {

// zlib's level for a KMZ's document: its fastest, which makes a KML document 7 to 8 times
// smaller already; 4 makes it 15% smaller at one and a half times the time, zlib's default of 6
// at three times (docs/performance.md).
constexpr int kKmzLevel = 1;

}  // namespace

int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    std::optional<KmzArchive> archive;
    if (run.document.kmz) {
        archive.emplace(hOutputFile, kKmzLevel);
    }
    KmlWriter writer(run.errors, archive ? &*archive : nullptr);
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
    Kml22Document kml22(writer, hOutputFile, run.Writing());
    GpxDocument gpx(writer, hOutputFile, run.Writing());
    TrackDocument& document = run.document.gpx     ? static_cast<TrackDocument&>(gpx)
                              : run.document.kml22 ? static_cast<TrackDocument&>(kml22)
                                                   : static_cast<TrackDocument&>(kml20);
    ReadPositions(buffer.get(), bytesRead, run.Reading(), document);
    if (archive && !writer.Failed() && !archive->Finish()) {
        writer.Fail();
    }

    for (SkipCount* skips :
         {&counts.checksumSkips, &counts.fixSkips, &counts.outsideSkips, &counts.untimedFixes,
          &counts.unorderedFixes, &counts.leapSecondFixes, &counts.outOfCalendarFixes}) {
        if (skips->first != nullptr) {
            skips->firstLine = LineNumberAt(buffer.get(), bytesRead,
                                            static_cast<std::size_t>(skips->first - buffer.get()));
            skips->first = nullptr;
        }
    }
    return writer.Failed() ? -1 : 0;
}

}  // namespace kml
