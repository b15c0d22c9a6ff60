// The conversion run: reads the whole log, picks out the position sentences and drives the KML
// writer in the document's order.

#include "convert/ConvertToKml.h"

#include <cstring>

#include "convert/LineScan.h"
#include "convert/PositionText.h"
#include "convert/ReadLog.h"
#include "convert/SplitSentence.h"

namespace kml {

int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    KmlWriter writer(run.errors);
    RunCounts& counts = run.counts;
    PositionText longitude;
    PositionText latitude;
    PositionText height;
    bool startWritten = false;
    bool pathOpened = false;
    bool lookAtWritten = false;
    bool lineStringOpened = false;
    counts = {};

    // The log is read before anything is written, so a failed read leaves the output empty.
    mfc::Buffer buffer;
    DWORD bytesRead = 0;
    if (!ReadLog(hInputFile, buffer, bytesRead)) {
        run.errors.ReportLastError(FailedFile::Log);
        return -1;
    }

    writer.WriteKmlHeader(hOutputFile, run.inputFile);
    writer.WriteStyles(hOutputFile);
    writer.WriteFolderOpen(hOutputFile, "A path", "A description");

    // A line is taken with at most 998 characters before its line end (999 for a last line
    // without one); a longer one is skipped whole, whatever it begins with.
    constexpr DWORD kLineBuffer = 1000;
    static_assert(kLogPadding >= LineCursor::kReach);
    LineCursor lines(buffer.get(), bytesRead);
    DWORD position = 0;
    // The first report comes at the first line, the next ones a mebibyte apart.
    constexpr DWORD kProgressStep = 1 << 20;
    DWORD nextProgress = run.onProgress ? 0 : bytesRead;
    while (position < bytesRead && !writer.Failed()) {
        if (position >= nextProgress) {
            run.onProgress(position, bytesRead);
            nextProgress =
                bytesRead - position > kProgressStep ? position + kProgressStep : bytesRead;
        }
        const char* start = buffer.get() + position;
        const DWORD length = lines.NextLength(position);
        position += length;
        const Recognition line =
            length < kLineBuffer ? Recognise(start, length, run.choice, counts) : Recognition{};
        const SentenceKind* kind = line.kind;
        if (kind == nullptr) {
            continue;
        }
        // Split in place: the sentence ends at its line end, or at the padding after the log,
        // which lets each field be copied a whole slot at once.
        static_assert(kLogPadding >= SentenceFieldTable::kSlotSize);
        const int n = SplitPaddedSentence(run.fields, start);
        if (n < kind->minFields) {
            continue;
        }
        const auto field = [&run](int i) { return run.fields.slot[i]; };
        if (kind->statusField >= 0 && std::strcmp(field(kind->statusField), "A") != 0) {
            continue;
        }
        // A sentence without a position (a receiver's no-fix GGA) puts no point anywhere.
        if (*field(kind->longitudeField) == '\0' || *field(kind->latitudeField) == '\0') {
            continue;
        }
        if (run.choice.requireFix && !HasValidFix(*kind, run.fields)) {
            if (!line.otherTalker) {
                counts.fixSkips.Add(start);
            }
            continue;
        }
        if (line.otherTalker) {
            ++counts.otherTalkerSentences[TalkerSet::Index(start[1], start[2])];
            continue;
        }
        longitude.Assign(field(kind->longitudeField));
        latitude.Assign(field(kind->latitudeField));
        if (kind->longitudeLetterField >= 0) {
            longitude.Append(field(kind->longitudeLetterField));
            latitude.Append(field(kind->latitudeLetterField));
        }
        height.Assign(kind->heightField >= 0 ? field(kind->heightField) : PositionText::kZero);
        ++counts.positions;

        if (!startWritten) {
            writer.WritePointPlacemark(hOutputFile, "Start", longitude.View(), latitude.View());
            startWritten = true;
        }
        if (!pathOpened) {
            writer.WritePathPlacemarkOpen(hOutputFile, "The Path");
            pathOpened = true;
        }
        if (!lookAtWritten) {
            writer.WriteLookAt(hOutputFile, longitude.View(), latitude.View(), run.view);
            lookAtWritten = true;
        }
        if (!lineStringOpened) {
            writer.WriteLineStringOpen(hOutputFile);
            lineStringOpened = true;
        }
        writer.WriteCoordinate(hOutputFile, longitude.View(), latitude.View(), height.View());
    }

    for (SkipCount* skips : {&counts.checksumSkips, &counts.fixSkips}) {
        if (skips->first != nullptr) {
            skips->firstLine = LineNumberAt(buffer.get(), bytesRead,
                                            static_cast<std::size_t>(skips->first - buffer.get()));
            skips->first = nullptr;
        }
    }

    if (pathOpened && lineStringOpened) {
        writer.WriteLineStringClose(hOutputFile);
        writer.WritePlacemarkClose(hOutputFile);
    }
    if (!longitude.IsEmpty() && !latitude.IsEmpty()) {
        writer.WritePointPlacemark(hOutputFile, "End", longitude.View(), latitude.View());
    }
    writer.WriteDocumentClose(hOutputFile);
    return writer.Failed() ? -1 : 0;
}

}  // namespace kml
