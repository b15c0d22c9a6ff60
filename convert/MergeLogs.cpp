#include "convert/MergeLogs.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "convert/documents/DocumentOutput.h"
#include "convert/documents/FixDocument.h"
#include "convert/documents/MakeDocument.h"
#include "convert/read/NmeaTime.h"
#include "convert/read/ReadLog.h"
#include "convert/track/ShapePath.h"
#include "convert/track/TrackStatistics.h"
#include "platform/kernel/FileApi.h"

namespace convert {

namespace {

// Gathers a log's fixes, for a merge to shape and keep.
class GatheredLog final : public TrackDocument {
public:
    explicit GatheredLog(std::optional<std::int32_t> notBefore) : m_reader(notBefore) {}

    void Begin(const char* log, std::size_t size) override { m_reader.Begin(log, size); }
    void Add(const PositionSentence& sentence) override { m_reader.Add(sentence); }
    void FixLost(const char*) override { m_reader.LoseFix(); }
    void End() override {}
    bool Failed() const override { return false; }

    FixReader& Reader() { return m_reader; }

private:
    FixReader m_reader;
};

// The first fix of `fixes` with a date and time, in milliseconds since 1970; none without.
std::optional<std::int64_t> FirstTime(std::span<const Fix> fixes) {
    for (const Fix& fix : fixes) {
        if (fix.HasTimestamp()) {
            return std::int64_t{fix.day} * kMillisecondsPerDay + fix.millisecond;
        }
    }
    return std::nullopt;
}

}  // namespace

int MergeLogs(std::span<const MergeInput> logs, HANDLE hOutputFile, const RunContext& run,
              MergeOutcome& outcome) {
    outcome = {};
    outcome.logs.resize(logs.size());
    // Every log's kept fixes one after another, in the order given, their texts packed.
    PackedTexts texts;
    StatisticsSum statistics;  // of every log, each worked out once
    std::vector<Fix> gathered;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // of each log in `gathered`
    std::uint64_t bytes = 0;
    for (const MergeInput& log : logs) {
        DWORD high = 0;
        const DWORD low = GetFileSize(log.file, &high);
        bytes += low == INVALID_FILE_SIZE ? 0 : (std::uint64_t{high} << 32 | low);
    }
    // Only a speed-up, as a log's own list: without the address space, the list grows as it goes.
    try {
        gathered.reserve(static_cast<std::size_t>(bytes / kShortestFixBytes));
    } catch (const std::exception&) {  // no such address space, or more than a list holds
        gathered.shrink_to_fit();
    }
    for (std::size_t i = 0; i < logs.size(); ++i) {
        MergeOutcome::Log& log = outcome.logs[i];
        RunCounts& counts = log.counts;
        mfc::Buffer buffer;
        DWORD bytesRead = 0;
        const std::size_t first = gathered.size();
        if (!ReadLog(logs[i].file, buffer, bytesRead)) {
            log.readError = GetLastError();
            ranges.emplace_back(first, first);
            continue;
        }
        GatheredLog document(run.document.notBefore);
        const RunContext own{run.errors,   run.fields, run.choice,   counts,
                             logs[i].name, run.view,   run.progress, run.document};
        ReadPositions(buffer.get(), bytesRead, own.Reading(), document);
        FixReader& reader = document.Reader();
        counts.outsideSkips = reader.Outside();
        counts.positions -= reader.Outside().count;
        CountData(reader, counts);
        counts.logHasDate = reader.LogHasDate();
        std::vector<Fix>& fixes = reader.Fixes();
        log.timed = ShapePath(fixes, run.document, buffer.get(), counts, {}, run.progress.shaping);
        const LogTexts logTexts(buffer.get());
        StatisticsSum ofLog;
        ofLog.Add(fixes, logTexts);
        counts.statistics = ofLog.Result();
        statistics.Add(ofLog);
        NumberSkipLines(counts, buffer.get(), bytesRead);
        // The log's texts go into the pool before its buffer goes; it starts a segment.
        for (std::size_t f = 0; f < fixes.size(); ++f) {
            Fix fix = fixes[f];
            FixTextViews views;
            logTexts.Read(fix, views);
            texts.Pack(fix, views.altitude);
            fix.segmentStart = fix.segmentStart || f == 0;
            gathered.push_back(fix);
        }
        log.fixes = fixes.size();
        ranges.emplace_back(first, gathered.size());
    }

    // The order of the first times; logs without one after, as given.
    std::vector<std::optional<std::int64_t>> starts;
    std::vector<std::int64_t> ends(logs.size(), 0);
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const std::span<const Fix> fixes(gathered.data() + ranges[i].first,
                                         ranges[i].second - ranges[i].first);
        starts.push_back(FirstTime(fixes));
        if (const std::optional<TrackStatistics>& s = outcome.logs[i].counts.statistics;
            s && s->latest) {
            ends[i] = *s->latest;
        }
        outcome.order.push_back(i);
    }
    std::stable_sort(outcome.order.begin(), outcome.order.end(), [&](std::size_t a, std::size_t b) {
        return starts[a] && (!starts[b] || *starts[a] < *starts[b]);
    });
    // Each log against the one before it that ends last: at most one pair a log.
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
    bool anyFixes = false;
    outcome.timed = run.document.time;
    for (const std::size_t i : outcome.order) {
        if (outcome.logs[i].fixes != 0) {
            anyFixes = true;
            outcome.timed = outcome.timed && outcome.logs[i].timed;
        }
    }
    // Logs given in the order of their times (a folder's, by their names) need no copy.
    std::vector<Fix> path;
    if (std::is_sorted(outcome.order.begin(), outcome.order.end())) {
        path = std::move(gathered);
    } else {
        path.reserve(gathered.size());
        for (const std::size_t i : outcome.order) {
            path.insert(path.end(), gathered.begin() + static_cast<std::ptrdiff_t>(ranges[i].first),
                        gathered.begin() + static_cast<std::ptrdiff_t>(ranges[i].second));
        }
        std::vector<Fix>().swap(gathered);
    }
    outcome.timed = outcome.timed && anyFixes;

    RunCounts& whole = run.counts;
    whole = {};
    for (const MergeOutcome::Log& log : outcome.logs) {
        whole.positions += log.counts.positions;
    }
    DocumentOutput output(run.errors, hOutputFile, run.document.Kind(), run.document.discard);
    const std::unique_ptr<FixDocument> document =
        MakeFixDocument(run.document.kind, output.Writer(), hOutputFile, run.Writing());
    document->WriteShaped(path, outcome.timed, texts, statistics.Result());
    output.Finish();
    return output.Writer().Failed() ? -1 : 0;
}

}  // namespace convert
