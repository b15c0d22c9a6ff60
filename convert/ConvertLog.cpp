// The conversion run: reads the whole log, then hands its position sentences to the document.

#include "convert/ConvertLog.h"

#include <memory>
#include <optional>

#include "convert/documents/KmzArchive.h"
#include "convert/documents/MakeDocument.h"
#include "convert/read/ReadLog.h"
#include "convert/read/ReadPositions.h"

namespace convert {

namespace {

// zlib's level for a KMZ's document: its fastest, which makes a KML document 7 to 8 times
// smaller already; 4 makes it 15% smaller at one and a half times the time, zlib's default of 6
// at three times (docs/performance.md).
constexpr int kKmzLevel = 1;

}  // namespace

int ConvertLog(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    std::optional<KmzArchive> archive;
    if (run.document.Kind().archived) {
        archive.emplace(hOutputFile, kKmzLevel);
    }
    FragmentWriter writer(run.errors, archive ? &*archive : nullptr);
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

}  // namespace convert
