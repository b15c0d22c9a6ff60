#include "convert/runs/MergeLogs.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "convert/documents/DocumentOutput.h"
#include "convert/documents/FixDocument.h"
#include "convert/documents/MakeDocument.h"
#include "convert/read/ReadLog.h"
#include "convert/track/ShapePath.h"
#include "convert/track/StatisticsSum.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace convert {

namespace {

// Gathers a log's fixes, for a merge to shape and keep.
class GatheredLog final : public SentenceSink {
public:
    explicit GatheredLog(std::optional<std::int32_t> notBefore) : m_reader(notBefore) {}

    void Begin(const char* log, std::size_t size) override { m_reader.Begin(log, size); }
    void Add(const Sentence& sentence) override { m_reader.Add(sentence); }
    void FixLost(const char*) override { m_reader.LoseFix(); }
    void End() override {}
    bool Failed() const override { return false; }

    FixReader& Reader() { return m_reader; }

private:
    FixReader m_reader;
};

// A log opened for reading as the Convert command opens it.
HANDLE OpenLog(const std::string& name) {
    return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_READONLY, nullptr);
}

// The first fix of `fixes` with a date and time, in milliseconds since 1970; none without.
std::optional<std::int64_t> FirstTime(std::span<const Fix> fixes) {
    for (const Fix& fix : fixes) {
        if (fix.HasTimestamp()) {
            return fix.Timestamp();
        }
    }
    return std::nullopt;
}

// What a merge keeps of its logs: every log's kept fixes one after another, in the order given,
// their texts packed, and the statistics of all of them.
struct Gathered {
    PackedTexts texts;
    StatisticsSum statistics;
    std::vector<Fix> fixes;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // of each log in `fixes`

    std::span<const Fix> Of(std::size_t log) const {
        return {fixes.data() + ranges[log].first, ranges[log].second - ranges[log].first};
    }
};

// Reads, shapes and keeps one log, as a run of its own would shape it; false, with the last
// error set, when it cannot be read.
bool GatherLog(const std::string& name, HANDLE file, const RunContext& run, MergeOutcome::Log& log,
               Gathered& gathered) {
    RunCounts& counts = log.counts;
    mfc::Buffer buffer;
    DWORD bytesRead = 0;
    if (!ReadLog(file, buffer, bytesRead)) {
        return false;
    }
    GatheredLog document(run.document.notBefore);
    const RunContext own{run.errors, run.fields, run.choice,   counts,
                         name,       run.view,   run.progress, run.document};
    ReadPositions(buffer.get(), bytesRead, own.Reading(), document);
    FixReader& reader = document.Reader();
    reader.DateFromLastEpoch();
    CountReader(reader, counts);
    counts.logHasDate = reader.LogHasDate();
    std::vector<Fix>& fixes = reader.Fixes();
    const LogTexts logTexts(buffer.get());
    log.timed = ShapePath(fixes, run.document, buffer.get(), counts, logTexts, &gathered.statistics,
                          {}, run.progress.shaping);
    NumberSkipLines(counts, buffer.get(), bytesRead);
    // The log's texts go into the pool before its buffer goes; it starts a segment.
    for (std::size_t f = 0; f < fixes.size(); ++f) {
        Fix fix = fixes[f];
        FixTextViews views;
        logTexts.Read(fix, views);
        gathered.texts.Pack(fix, views.altitude);
        fix.segmentStart = fix.segmentStart || f == 0;
        gathered.fixes.push_back(fix);
    }
    log.fixes = fixes.size();
    return true;
}

// The logs' order by their first times, those without one after as given, and the pairs that
// overlap: each log against the one before it that ends last, at most one pair a log.
void OrderLogs(const Gathered& gathered, MergeOutcome& outcome) {
    std::vector<std::optional<std::int64_t>> starts;
    std::vector<std::int64_t> ends;
    for (std::size_t i = 0; i < outcome.logs.size(); ++i) {
        starts.push_back(FirstTime(gathered.Of(i)));
        const std::optional<TrackStatistics>& statistics = outcome.logs[i].counts.statistics;
        ends.push_back(statistics && statistics->latest ? *statistics->latest : 0);
        outcome.order.push_back(i);
    }
    std::stable_sort(outcome.order.begin(), outcome.order.end(), [&](std::size_t a, std::size_t b) {
        return starts[a] && (!starts[b] || *starts[a] < *starts[b]);
    });
    std::optional<std::size_t> endsLast;  // its place in `order`
    for (std::size_t at = 0; at < outcome.order.size(); ++at) {
        const std::size_t log = outcome.order[at];
        if (!starts[log]) {
            continue;
        }
        if (endsLast && *starts[log] < ends[outcome.order[*endsLast]]) {
            outcome.overlaps.emplace_back(*endsLast, at);
        }
        if (!endsLast || ends[log] > ends[outcome.order[*endsLast]]) {
            endsLast = at;
        }
    }
}

}  // namespace

int MergeLogs(std::span<const std::string> logs, HANDLE hOutputFile, const RunContext& run,
              MergeOutcome& outcome) {
    outcome = {};
    outcome.logs.resize(logs.size());
    Gathered gathered;
    // The logs' sizes, each opened and closed again, bound the fixes to come.
    std::uint64_t bytes = 0;
    for (const std::string& name : logs) {
        const kernel::ScopedHandle file(OpenLog(name));
        DWORD high = 0;
        const DWORD low = file.IsOpen() ? GetFileSize(file.Get(), &high) : INVALID_FILE_SIZE;
        bytes += low == INVALID_FILE_SIZE ? 0 : (std::uint64_t{high} << 32 | low);
    }
    // Only a speed-up, as a log's own list: without the address space, the list grows as it goes.
    try {
        gathered.fixes.reserve(static_cast<std::size_t>(bytes / kShortestFixBytes));
    } catch (const std::exception&) {  // no such address space, or more than a list holds
        gathered.fixes.shrink_to_fit();
    }
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const std::size_t first = gathered.fixes.size();
        const kernel::ScopedHandle file(OpenLog(logs[i]));
        if (!file.IsOpen() || !GatherLog(logs[i], file.Get(), run, outcome.logs[i], gathered)) {
            outcome.logs[i].readError = GetLastError();
        } else {
            outcome.anyRead = true;
        }
        gathered.ranges.emplace_back(first, gathered.fixes.size());
    }
    if (!outcome.anyRead) {
        return 0;
    }
    OrderLogs(gathered, outcome);
    // A track in time where every log that gave fixes is timed.
    bool anyFixes = false;
    outcome.timed = run.document.time;
    for (const MergeOutcome::Log& log : outcome.logs) {
        if (log.fixes != 0) {
            anyFixes = true;
            outcome.timed = outcome.timed && log.timed;
        }
    }
    outcome.timed = outcome.timed && anyFixes;
    // Logs given in the order of their times (a folder's, by their names) need no copy.
    std::vector<Fix> path;
    if (std::is_sorted(outcome.order.begin(), outcome.order.end())) {
        path = std::move(gathered.fixes);
    } else {
        path.reserve(gathered.fixes.size());
        for (const std::size_t i : outcome.order) {
            const std::span<const Fix> fixes = gathered.Of(i);
            path.insert(path.end(), fixes.begin(), fixes.end());
        }
        std::vector<Fix>().swap(gathered.fixes);
    }

    RunCounts& whole = run.counts;
    whole = {};
    for (const MergeOutcome::Log& log : outcome.logs) {
        whole.positions += log.counts.positions;
    }
    DocumentOutput output(run.errors, hOutputFile, run.document.Kind(), run.document.discard);
    DocumentContext writing = run.Writing();
    writing.logPath = {};
    const std::unique_ptr<FixDocument> document =
        MakeFixDocument(run.document.kind, output.Writer(), hOutputFile, writing);
    whole.statistics = gathered.statistics.Result();
    document->WriteShaped(path, outcome.timed, gathered.texts);
    output.Finish();
    return output.Writer().Failed() ? -1 : 0;
}

}  // namespace convert
