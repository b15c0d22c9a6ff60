// The conversion run: reads the whole log, then hands its position sentences to the document.

#include "convert/runs/ConvertLog.h"

#include <cstdint>
#include <memory>

#include "convert/documents/DocumentOutput.h"
#include "convert/documents/MakeDocument.h"
#include "convert/read/ReadLog.h"
#include "convert/read/ReadPositions.h"
#include "convert/runs/LineAssembler.h"
#include "convert/runs/LiveTrack.h"
#include "platform/kernel/FileApi.h"

namespace convert {

void NumberSkipLines(RunCounts& counts, const char* log, std::size_t size) {
    for (SkipCount RunCounts::*count : kSkipCounts) {
        SkipCount& skips = counts.*count;
        if (skips.first != nullptr) {
            skips.firstLine = LineNumberAt(log, size, static_cast<std::size_t>(skips.first - log));
            skips.first = nullptr;
        }
    }
}

namespace {

constexpr DWORD kStreamBlock = 1 << 20;
constexpr std::uint64_t kLargestLog = 0xFFFFFFFF;

// A stream (a pipe, a terminal) is read in blocks into a track that keeps the fixes and not the
// log, as a follow's does, so that it costs what a file of its size would, whatever it holds; its
// document is written at its end. It knows no line of the fixes that the document leaves out.
int ConvertStream(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    // The track reports no reading's progress: a stream has no size to go by.
    const ProgressReport progress{nullptr, run.progress.shaping};
    const RunContext streamed{run.errors,    run.fields, run.choice, run.counts,
                              run.inputFile, run.view,   progress,   run.document};
    LiveTrack track(streamed);
    LineAssembler lines(track);
    mfc::Buffer block = mfc::AllocateBuffer(kStreamBlock);
    std::uint64_t total = 0;
    for (;;) {
        DWORD got = 0;
        // A pipe ends in an empty read, or on Windows in ERROR_BROKEN_PIPE once its writer has
        // gone.
        const BOOL read = ReadFile(hInputFile, block.get(), kStreamBlock, &got, nullptr);
        if (!read && GetLastError() != ERROR_BROKEN_PIPE) {
            run.errors.ReportLastError(FailedFile::Log);
            return -1;
        }
        total += got;
        if (total > kLargestLog) {
            SetLastError(ERROR_FILE_OVER_4_GB);
            run.errors.ReportLastError(FailedFile::Log);
            return -1;
        }
        lines.Add(block.get(), got);
        if (got == 0 || !read) {
            break;
        }
    }
    lines.Finish();
    return track.Write(hOutputFile, run.counts) == 0 ? 0 : -1;
}

}  // namespace

int ConvertLog(HANDLE hInputFile, HANDLE hOutputFile, const RunContext& run) {
    const DWORD type = GetFileType(hInputFile);
    if (type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
        return ConvertStream(hInputFile, hOutputFile, run);
    }
    DocumentOutput output(run.errors, hOutputFile, run.document.Kind(), run.document.discard);
    DocumentWriter& writer = output.Writer();
    RunCounts& counts = run.counts;
    counts = {};

    // The log is read before anything is written, so a failed read leaves the output empty.
    mfc::Buffer buffer;
    DWORD bytesRead = 0;
    if (!ReadLog(hInputFile, buffer, bytesRead)) {
        run.errors.ReportLastError(FailedFile::Log);
        return -1;
    }

    const std::unique_ptr<SentenceSink> document =
        MakeDocument(run.document.kind, writer, hOutputFile, run.Writing());
    ReadPositions(buffer.get(), bytesRead, run.Reading(), *document);
    output.Finish();

    NumberSkipLines(counts, buffer.get(), bytesRead);
    return writer.Failed() ? -1 : 0;
}

}  // namespace convert
