/*
 * Times a conversion in nested stages over one log. The first three stages work on a copy in
 * memory, and each repeats the work of the one before and adds a step, so the difference between
 * two neighbours is the cost of that step. The last stage runs the whole file-to-file conversion,
 * reading the log again. Breakdown loads the log, touches its memory, takes the best time of each
 * stage and prints the table only when every conversion succeeded.
 */
#include "bench/Breakdown.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench/ConvertFile.h"
#include "convert/read/LineScan.h"
#include "convert/read/ReadLog.h"
#include "convert/read/SplitSentence.h"
#include "platform/kernel/FileApi.h"

namespace {

using Clock = std::chrono::steady_clock;

// The run's longest line, as the conversion takes it.
constexpr DWORD kLineBuffer = 1000;

// Each stage is a function of its own, so that callgrind counts its instructions apart
// (bench/breakdown). Each returns a count that the compiler cannot drop.
[[gnu::noinline]] DWORD StageScan(const char* data, DWORD size) {
    convert::LineCursor cursor(data, size);
    DWORD lines = 0;
    for (DWORD position = 0; position < size; ++lines) {
        position += cursor.NextLength(position);
    }
    return lines;
}

[[gnu::noinline]] DWORD StageRecognise(const char* data, DWORD size) {
    const convert::SentenceChoice choice;
    convert::RunCounts counts;
    convert::LineCursor cursor(data, size);
    DWORD recognised = 0;
    for (DWORD position = 0; position < size;) {
        const DWORD length = cursor.NextLength(position);
        // A line of 1000 bytes or more is not tried, but the position still moves past it: 999
        // bytes are looked at, 1000 are skipped.
        if (length < kLineBuffer &&
            convert::Recognise(data + position, length, choice, false, counts).kind != nullptr) {
            ++recognised;
        }
        position += length;
    }
    return recognised;
}

[[gnu::noinline]] DWORD StageSplit(const char* data, DWORD size) {
    const convert::SentenceChoice choice;
    convert::RunCounts counts;
    SentenceFieldTable fields;
    convert::LineCursor cursor(data, size);
    DWORD fieldCount = 0;
    for (DWORD position = 0; position < size;) {
        const DWORD length = cursor.NextLength(position);
        // The same test as in StageRecognise, so that the two stages differ by the split alone.
        if (length < kLineBuffer &&
            convert::Recognise(data + position, length, choice, false, counts).kind != nullptr) {
            fieldCount += static_cast<DWORD>(convert::SplitPaddedSentence(fields, data + position));
        }
        position += length;
    }
    return fieldCount;
}

[[gnu::noinline]] bool StageConvert(const char* log, const char* kml, DWORD& positions) {
    // Fresh counts for each run, so that the positions are those of one conversion and not the sum
    // over the repeats.
    convert::RunCounts counts;
    const bool converted = ConvertFile(log, kml, counts) == NO_ERROR;
    positions = counts.positions;
    return converted;
}

double BestSeconds(int runs, const std::function<void()>& stage) {
    // Higher than a real run takes, so the first run replaces it. The minimum is kept because
    // other load on the machine can only lengthen a run.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        stage();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int Breakdown(const char* log, const char* kml, int runs) {
    const HANDLE in = CreateFileA(log, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_READONLY, nullptr);
    mfc::Buffer buffer;
    DWORD size = 0;
    const bool read = in != INVALID_HANDLE_VALUE && convert::ReadLog(in, buffer, size);
    CloseHandle(in);
    if (!read || size == 0) {
        std::fprintf(stderr, "ostrel-bench: %s cannot be read\n", log);
        return 1;
    }
    const char* data = buffer.get();
    // Volatile, so that the compiler must store each result and cannot drop the work that produced
    // it.
    volatile DWORD sink = 0;
    DWORD positions = 0;
    // Once false it stays false: a later run that succeeds does not hide an earlier failure.
    bool converted = true;
    // The buffer's pages and the caches warm for every stage, outside the stages' own counts.
    for (DWORD i = 0; i < size; i += 64) {
        sink = sink + static_cast<unsigned char>(data[i]);
    }
    struct Stage {
        const char* name;
        double seconds;
    };
    // The stages run here, while the array is initialised, in the order written. The sums below
    // rely on that order: each row is compared with the one before it, and the last two are picked
    // by index.
    const Stage stages[] = {
        {"line scan", BestSeconds(runs, [&] { sink = StageScan(data, size); })},
        {"+ recognition", BestSeconds(runs, [&] { sink = StageRecognise(data, size); })},
        {"+ split into the field table", BestSeconds(runs, [&] { sink = StageSplit(data, size); })},
        {"whole run: read, positions, writes",
         BestSeconds(runs, [&] { converted = StageConvert(log, kml, positions) && converted; })},
    };
    if (!converted) {
        std::fprintf(stderr, "ostrel-bench: the conversion of %s failed\n", log);
        return 1;
    }
    std::printf("log: %.1f MB, %u positions; best of %d\n", size / 1e6, positions, runs);
    std::printf("%-36s %9s %9s %9s\n", "stage", "seconds", "ns/byte", "adds");
    // Zero, so that the first stage adds its whole time.
    double before = 0;
    for (const Stage& stage : stages) {
        std::printf("%-36s %9.4f %9.3f %9.3f\n", stage.name, stage.seconds,
                    stage.seconds * 1e9 / size, (stage.seconds - before) * 1e9 / size);
        before = stage.seconds;
    }
    // With 0.5 s up to the split, 0.9 s for the whole run and 2,000,000 positions, this gives
    // 0.4e9 / 2,000,000 = 200 ns.
    const double perPosition = (stages[3].seconds - stages[2].seconds) * 1e9 / positions;
    std::printf("the run after the split, per position: %.0f ns (read and writes included)\n",
                perPosition);
    return 0;
}
