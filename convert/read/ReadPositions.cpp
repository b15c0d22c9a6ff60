#include "convert/read/ReadPositions.h"

#include <array>
#include <cstring>

#include "convert/read/LineScan.h"
#include "convert/read/PositionText.h"
#include "convert/read/ReadLog.h"
#include "convert/read/SentenceInLine.h"
#include "convert/read/SplitSentence.h"

namespace convert {

void ReadPositions(const char* log, DWORD size, const ReadContext& run, SentenceSink& document) {
    RunCounts& counts = run.counts;
    PositionText longitude;
    PositionText latitude;
    PositionText height;

    // A line is taken with at most 998 characters before its line end (999 for a last line
    // without one); a longer one is skipped whole, whatever it begins with.
    constexpr DWORD kLineBuffer = 1000;
    static_assert(kLogPadding >= LineCursor::kReach);
    LineCursor lines(log, size);
    std::array<char, kLineBuffer + SentenceFieldTable::kSlotSize + 1> alone{};
    DWORD position = 0;
    // The first report comes at the first line, the next ones a mebibyte apart.
    constexpr DWORD kProgressStep = 1 << 20;
    DWORD nextProgress = run.onProgress ? 0 : size;
    document.Begin(log, size);
    while (position < size && !document.Failed()) {
        if (position >= nextProgress) {
            run.onProgress(position, size);
            nextProgress = size - position > kProgressStep ? position + kProgressStep : size;
        }
        const char* start = log + position;
        const DWORD lineLength = lines.NextLength(position);
        position += lineLength;
        // The KML 2.0 document reads sentences that begin their line, to their line end; the
        // documents of fixes find them after a logger's prefix, and end them at their checksum.
        DWORD length = lineLength;
        if (lineLength >= kLineBuffer || (run.receiverData && !FindSentenceStart(start, length))) {
            continue;
        }
        // Its checksum is verified on the sentence alone; without that, only a sentence the run
        // reads needs its end.
        SentenceEnd sentenceEnd{length, false};
        if (run.receiverData && run.choice.verifyChecksums) {
            sentenceEnd = EndAtChecksum(start, length);
            length = sentenceEnd.length;
        }
        const Recognition line = Recognise(start, length, run.choice, run.receiverData, counts);
        const SentenceKind* kind = line.kind;
        if (kind == nullptr) {
            continue;
        }
        if (run.receiverData && !run.choice.verifyChecksums) {
            sentenceEnd = EndAtChecksum(start, length);
            length = sentenceEnd.length;
        }
        // Split in place: the sentence ends at its line end, or at the padding after the log,
        // which lets each field be copied a whole slot at once. A sentence that a logger's text
        // follows on its line is split from a copy that ends where it does.
        static_assert(kLogPadding >= SentenceFieldTable::kSlotSize);
        const char* split = start;
        if (sentenceEnd.textAfter) {
            std::memcpy(alone.data(), start, length);
            std::memset(alone.data() + length, '\0', SentenceFieldTable::kSlotSize + 1);
            split = alone.data();
        }
        const int n = SplitPaddedSentence(run.fields, split);
        const int values = run.fields.dataFields;
        kind = &kinds::LayoutOf(*kind, values);
        if (n < kind->minFields) {
            continue;
        }
        // The documents of fixes take no value from the checksum on; the KML 2.0 document reads
        // its fields as they were split.
        if (run.receiverData) {
            for (int i = values; i < n; ++i) {
                run.fields.slot[i][0] = '\0';
                run.fields.length[i] = 0;
            }
        }
        // A sentence of data alone: its epoch's, in the document of fixes. A GSA joins the fix
        // before it of whatever talker: receivers write the combined solution's as GN's, and
        // each constellation's under its own talker.
        if (!kind->HasPosition()) {
            if (!line.otherTalker || kind == &kinds::kGsa) {
                if (line.otherTalker) {
                    ++counts.otherTalkerGsa;
                    counts.otherGsaTalkers.set(TalkerSet::Index(start[1], start[2]));
                }
                document.Add({kind, &run.fields, values, {}, {}, {}, start});
            }
            continue;
        }
        const auto field = [&run](int i) { return run.fields.slot[i]; };
        if (kind->statusField >= 0 && std::strcmp(field(kind->statusField), "A") != 0) {
            if (std::strcmp(field(kind->statusField), "V") == 0 && !line.otherTalker) {
                document.FixLost(start);
            }
            continue;
        }
        // A sentence without a position (a receiver's no-fix GGA) puts no point anywhere.
        if (*field(kind->longitudeField) == '\0' || *field(kind->latitudeField) == '\0') {
            if (kind->noPositionIsFixLoss && !line.otherTalker) {
                document.FixLost(start);
            }
            continue;
        }
        // Split at a loss of fix, a GGA of quality 0 (a GNS of no fix) is that loss: its
        // position is the receiver's last one or a guess.
        if (run.qualityZeroIsFixLoss && SaysNoFix(*kind, run.fields)) {
            if (!line.otherTalker) {
                document.FixLost(start);
                counts.fixSkips.Add(start);
            }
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
        document.Add(
            {kind, &run.fields, values, longitude.View(), latitude.View(), height.View(), start});
    }
    document.End();
}

}  // namespace convert
