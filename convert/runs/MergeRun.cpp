// A merge by the names of its logs: the document's file made and committed around MergeLogs,
// each log's notes after its name and the whole's after the document's.

#include <algorithm>

#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/DocumentFiles.h"
#include "convert/runs/FileNames.h"
#include "convert/runs/MergeLogs.h"
#include "convert/runs/RunNotes.h"
#include "convert/runs/RunParts.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

// Tells the first failure of the document, once.
class DocumentErrors final : public ErrorSink {
public:
    DocumentErrors(RunCaller& caller, const std::string& name) : m_caller(caller), m_name(name) {}
    void ReportLastError(FailedFile) override {
        // GetLastError is read before anything else is called here, since another system call
        // could replace the error being reported.
        if (!failed) {
            m_caller.Say(SystemFailure(m_name, GetLastError(), FailedFile::Document));
        }
        failed = true;
    }
    // Stays true once set. RunMerge reads it after MergeLogs returns, so a reported failure
    // prevents the commit even when the result is 0.
    bool failed = false;

private:
    RunCaller& m_caller;
    // A reference, not a copy: the name has to outlive this sink, as RunMerge's local does.
    const std::string& m_name;
};

}  // namespace

RunResult RunMerge(const RunRequest& request, RunCaller& caller) {
    // A log left out doesn't stop the merge of the others; it only turns the final result into
    // Failed.
    bool allRead = true;
    std::vector<std::string> inputs;
#if defined(_WIN32)
    // A pass of its own, so that every unmatched pattern is told before any folder is; the next
    // loop then skips them without a word.
    for (const std::string& log : request.logs) {
        if (IsUnmatchedPattern(log)) {
            caller.Say(Failure(log, "no file matches this pattern"));
            allRead = false;
        }
    }
#endif
    for (const std::string& log : request.logs) {
#if defined(_WIN32)
        if (IsUnmatchedPattern(log)) {
            continue;
        }
#endif
        if (kernel::IsFolder(log.c_str())) {
            caller.Say(Failure(log, kFolderNotLog));
            allRead = false;
            continue;
        }
        inputs.push_back(log);
    }
    const std::string& output = *request.output;
    const bool toStandardOutput = output == kStandardStream;
    const std::string name = toStandardOutput ? kStandardOutputName : output;
    kernel::ScopedHandle document(toStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE)
                                                   : CreateDocumentFileWaiting(output.c_str()));
    if (!document.IsOpen()) {
        caller.Say(SystemFailure(name, GetLastError(), FailedFile::Document));
        return RunResult::Failed;
    }
    DocumentErrors errors(caller, name);
    SentenceFieldTable fields;
    // MergeLogs fills this through the context's `counts`, so it has meaning only after that call.
    RunCounts whole;
    const ProgressReport progress = ProgressOf(caller);
    caller.StartLog(name);
    const BoundedView view(request, caller);
    const RunContext run{errors, fields,       request.sentences, whole,
                         name,   view.Texts(), progress,          request.document};
    MergeOutcome outcome;
    int result = 0;
    try {
        // The outcome's logs are indexed as `inputs`, not as `request.logs`, which may also hold
        // the patterns and folders left out above.
        result = MergeLogs(inputs, document.Get(), run, outcome);
    } catch (const CMemoryException&) {
        caller.Say(Failure(name, mfc::kOutOfMemoryText));
        return RunResult::Failed;
    }
    // Told before the check below returns, so that when no log could be read the reason for each
    // is still given.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (const DWORD error = outcome.logs[i].readError; error != 0) {
            caller.Say(SystemFailure(inputs[i], error));
            allRead = false;
        }
    }
    // Without a log read there is no document to write: the earlier one stays as it was.
    if (result != 0 || errors.failed || !outcome.anyRead) {
        return RunResult::Failed;
    }
    // Release gives up the handle to the commit, so that `document` no longer owns it. The notes
    // wait until this succeeds, as they speak of a finished document.
    if (!kernel::CommitDocumentFile(document.Release(), kWaitForReaders)) {
        caller.Say(SystemFailure(name, GetLastError(), FailedFile::Document));
        return RunResult::Failed;
    }
    caller.Counted(name, whole);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (outcome.logs[i].readError == 0) {
            for (std::string& note : RunNotes(outcome.logs[i].counts, request.document)) {
                caller.Say(Note(inputs[i], std::move(note)));
            }
        }
    }
    // With three inputs of which one failed to open, this gives 2 and the note says "merged 2
    // logs".
    const auto read = std::count_if(outcome.logs.begin(), outcome.logs.end(),
                                    [](const auto& log) { return log.readError == 0; });
    caller.Say(Note(name, "merged " + std::to_string(read) + (read == 1 ? " log" : " logs") +
                              " into one document, in the order of their first times"));
    // A pair holds places in `order`, so a name takes two look-ups: with order {2, 0, 1}, the pair
    // (0, 1) names inputs[2] and inputs[0].
    for (const auto& [earlier, later] : outcome.overlaps) {
        caller.Say(Note(name, inputs[outcome.order[earlier]] + " and " +
                                  inputs[outcome.order[later]] +
                                  " overlap in time: each is kept whole, one after the other"));
    }
    // Logs that gave no fixes don't count against the time, but a merge without any fixes isn't
    // timed either.
    if (request.document.time && !outcome.timed) {
        caller.Say(
            Note(name, "the document has no time: not every log's fixes have a date and time"));
    }
    for (std::string& note : RunNotes(whole, request.document)) {
        caller.Say(Note(name, std::move(note)));
    }
    caller.Say({RunMessage::Kind::Done, name, kAllDone});
    if (request.document.statistics && whole.statistics) {
        caller.Statistics(name, *whole.statistics);
    }
    // Failed here can go with a committed document: a folder, an unmatched pattern or an
    // unreadable log was left out of it.
    return allRead ? RunResult::Done : RunResult::Failed;
}

}  // namespace convert
