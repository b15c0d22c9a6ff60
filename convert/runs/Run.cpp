/*
 * Chooses how a request is carried out by its mode, and does one of the ways itself: converting a
 * log into a document that the caller has already opened. The other modes go to their own
 * functions, which share the small builders here for messages, progress and bounded view texts.
 * For open files, failures reach the caller while the conversion goes on; counts, notes and
 * statistics follow only when it succeeds.
 */
#include "convert/runs/Run.h"

#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/FileNames.h"
#include "convert/runs/RunNotes.h"
#include "convert/runs/RunParts.h"
#include "convert/runs/ViewText.h"
#include "platform/kernel/ErrorText.h"
#include "platform/kernel/FileApi.h"

namespace convert {

namespace {

// Tells each failure at once, as it happens: the dialog shows it then, before the run goes on.
class TellAtOnce final : public ErrorSink {
public:
    TellAtOnce(RunCaller& caller, std::string logName, std::string documentName)
        : m_caller(caller),
          m_logName(std::move(logName)),
          m_documentName(std::move(documentName)) {}

    // The error code is taken from the system at this moment, so a reporter has to call this
    // before another system call replaces it.
    void ReportLastError(FailedFile file) override {
        m_caller.Say(SystemFailure(file == FailedFile::Log ? m_logName : m_documentName,
                                   GetLastError(), file));
    }

private:
    RunCaller& m_caller;
    std::string m_logName;
    std::string m_documentName;
};

}  // namespace

// The request is const, so its texts are copied into the members and bounded there; the caller
// hears of them only afterwards.
BoundedView::BoundedView(const RunRequest& request, RunCaller& caller)
    : m_range(request.range.c_str()),
      m_tilt(request.tilt.c_str()),
      m_heading(request.heading.c_str()) {
    BoundViewTexts(m_range, m_tilt, m_heading);
    caller.ViewBounded(Texts());
}

// Both functions keep a reference to the caller, so the report must not outlive it.
ProgressReport ProgressOf(RunCaller& caller) {
    return {[&caller](DWORD scanned, DWORD size) { caller.Reading(scanned, size); },
            [&caller](std::size_t done, std::size_t of) { caller.Shaping(done, of); }};
}

RunMessage Failure(std::string about, std::string text) {
    return {RunMessage::Kind::Failure, std::move(about), std::move(text)};
}

// Takes the code as an argument, so that building the message cannot change which error it tells.
RunMessage SystemFailure(std::string about, DWORD error, FailedFile file) {
    return {RunMessage::Kind::Failure, std::move(about), kernel::ErrorLine(error), error, file};
}

RunMessage Note(std::string about, std::string text) {
    return {RunMessage::Kind::Note, std::move(about), std::move(text)};
}

#if defined(_WIN32)
// The search starts past a leading "\\?\", four characters: "\\?\C:\a.log" is no pattern,
// "\\?\C:\a*.log" is one.
bool IsUnmatchedPattern(const std::string& log) {
    const std::size_t name = log.starts_with("\\\\?\\") ? 4 : 0;
    return log.find_first_of("*?", name) != std::string::npos;
}
#endif

RunResult RunOpenFiles(const RunRequest& request, RunCaller& caller) {
    // A request without a name gives an empty one, since front() needs an element.
    const std::string log = request.logs.empty() ? std::string() : request.logs.front();
    TellAtOnce errors(caller, log, request.output.value_or(""));
    SentenceFieldTable own;
    // As the caller gives it: the dialog's Convert command has bounded it in its fields.
    const ViewTexts view{request.range, request.tilt, request.heading};
    const ProgressReport progress = ProgressOf(caller);
    RunCounts counts;
    const RunContext run{errors,
                         request.fields != nullptr ? *request.fields : own,
                         request.sentences,
                         counts,
                         log,
                         view,
                         progress,
                         request.document};
    // Needs `request.files` to be set, which Mode() ensures for this path. Failures have gone
    // through `errors` by now, and both handles stay open for the caller.
    if (ConvertLog(request.files->log, request.files->document, run) != 0) {
        return RunResult::Failed;
    }
    caller.Counted(log, counts);
    for (std::string& note : RunNotes(counts, request.document)) {
        caller.Say(Note(log, std::move(note)));
    }
    if (request.document.statistics && counts.statistics) {
        caller.Statistics(log, *counts.statistics);
    }
    return RunResult::Done;
}

RunResult Run(const RunRequest& request, RunCaller& caller) {
    switch (request.Mode()) {
        case RunMode::OpenFiles:
            return RunOpenFiles(request, caller);
        // A request with no logs at all counts as a batch too.
        case RunMode::OneLog:
        case RunMode::Batch:
            return RunLogs(request, caller);
        case RunMode::Merge:
            return RunMerge(request, caller);
        case RunMode::Follow:
            return RunFollow(request, caller);
    }
    // Reached only by a value outside the enumeration; each named mode returns above.
    return RunResult::Failed;
}

}  // namespace convert
