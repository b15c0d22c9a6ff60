/*
 * Runs one merge from the list of logs to the committed document. RunMerge drops folders, opens
 * the document, lets MergeLogs read and write through a RunContext, reports the logs that failed,
 * commits, and then prints notes and statistics. The context ties the parts together: errors,
 * counts and progress come back through the objects it is given. The commit is the last step that
 * can fail, so notes are printed just for a document that was written.
 */
#include "cli/MergeRun.h"

#include <algorithm>

#include "cli/CommandLineDlg.h"
#include "cli/EscapedName.h"
#include "cli/RunNotes.h"
#include "cli/StatisticsText.h"
#include "cli/follow/FollowMessages.h"
#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/MergeLogs.h"
#include "dialog/ViewText.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CommandDispatch.h"

namespace cli {

namespace {

// Says a failure of the document on standard error, once.
class DocumentErrors final : public convert::ErrorSink {
public:
    explicit DocumentErrors(std::string prefix) : m_prefix(std::move(prefix)) {}
    void ReportLastError(convert::FailedFile) override {
        // A later failure would repeat the message, so the first one alone is printed.
        if (!failed) {
            Print(m_prefix, SystemText(GetLastError()));
        }
        failed = true;
    }
    // RunMerge reads this after the merge and gives up the commit when it is set.
    bool failed = false;

private:
    std::string m_prefix;
};

std::string Notes(const std::vector<std::string>& notes, const std::string& prefix) {
    std::string text;
    for (const std::string& note : notes) {
        text += prefix + note + "\n";
    }
    return text;
}

}  // namespace

bool RunMerge(const Options& options, const std::vector<std::string>& logs,
              ProgressLine& progress) {
    // The result in the end: a folder or an unreadable log makes it false, though the other logs
    // still make the document.
    bool allRead = true;
    std::vector<std::string> inputs;
    for (const std::string& log : logs) {
        // Folders are left out here, so from now on positions count in inputs and not in logs.
        if (kernel::IsFolder(log.c_str())) {
            Print(MessagePrefix(log), kFolderNotLog);
            allRead = false;
            continue;
        }
        inputs.push_back(log);
    }
    // Needs --output to be set; ParseCommandLine refuses --merge without it.
    const std::string& output = *options.output;
    const bool toStandardOutput = output == kStandardStream;
    const std::string name = toStandardOutput ? kStandardOutputName : output;
    const std::string prefix = MessagePrefix(name);
    // Opened before the logs are read, so a document that cannot be created ends the run without
    // that work.
    kernel::ScopedHandle document(toStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE)
                                                   : CreateDocumentFileWaiting(output.c_str()));
    if (!document.IsOpen()) {
        Print(prefix, SystemText(GetLastError()));
        return false;
    }
    DocumentErrors errors(prefix);
    SentenceFieldTable fields;
    convert::RunCounts whole;
    convert::ProgressReport report;
    report.reading = [&progress](DWORD scanned, DWORD size) { progress.Update(scanned, size); };
    report.shaping = [&progress](std::size_t done, std::size_t of) {
        progress.UpdateShaping(done, of);
    };
    progress.StartLog(name);
    // The view within the bounds that every run gives it.
    CString range(options.range.c_str());
    CString tilt(options.tilt.c_str());
    CString heading(options.heading.c_str());
    // Has to come before run is made, which takes its range, tilt and heading from these strings.
    BoundViewTexts(range, tilt, heading);
    const convert::RunContext run{errors,
                                  fields,
                                  options.sentences,
                                  whole,
                                  name,
                                  {range.View(), tilt.View(), heading.View()},
                                  report,
                                  options.document};
    convert::MergeOutcome outcome;
    int result = 0;
    try {
        result = convert::MergeLogs(inputs, document.Get(), run, outcome);
    } catch (const CMemoryException&) {
        // The progress line goes first, or the message would be printed onto it.
        progress.Erase();
        Print(prefix, mfc::kOutOfMemoryText);
        return false;
    }
    progress.Erase();
    // outcome.logs stands in the order of inputs, not of the merge, and a readError of 0 means
    // that the log was read.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (const DWORD error = outcome.logs[i].readError; error != 0) {
            Print(MessagePrefix(inputs[i]), SystemText(error));
            allRead = false;
        }
    }
    // Without a log read there is no document to write: the earlier one stays as it was.
    if (result != 0 || errors.failed || !outcome.anyRead) {
        return false;
    }
    // Release gives the handle over to the commit, so document no longer owns it when this
    // function returns.
    if (!kernel::CommitDocumentFile(document.Release(), kWaitForReaders)) {
        Print(prefix, SystemText(GetLastError()));
        return false;
    }
    std::string notes;
    // With --quiet the loop does not run and notes stays empty.
    for (std::size_t i = 0; i < inputs.size() && !options.quiet; ++i) {
        if (outcome.logs[i].readError == 0) {
            notes +=
                Notes(RunNotes(outcome.logs[i].counts, options.document), MessagePrefix(inputs[i]));
        }
    }
    if (!options.quiet) {
        const auto read = std::count_if(outcome.logs.begin(), outcome.logs.end(),
                                        [](const auto& log) { return log.readError == 0; });
        std::vector<std::string> merged = {"merged " + std::to_string(read) +
                                           (read == 1 ? " log" : " logs") +
                                           " into one document, in the order of their first times"};
        for (const auto& [earlier, later] : outcome.overlaps) {
            // An overlap names two places in the merged order, and outcome.order turns a place
            // into an index of inputs. With the order 2, 0, 1 an overlap of places 0 and 1 names
            // inputs[2] and inputs[0].
            merged.push_back(inputs[outcome.order[earlier]] + " and " +
                             inputs[outcome.order[later]] +
                             " overlap in time: each is kept whole, one after the other");
        }
        if (options.document.time && !outcome.timed) {
            merged.push_back(
                "the document has no time: not every log's fixes have a date and time");
        }
        const std::vector<std::string> wholeNotes = RunNotes(whole, options.document);
        merged.insert(merged.end(), wholeNotes.begin(), wholeNotes.end());
        notes += Notes(merged, prefix);
        // The logs' notes and the whole's go out in a single write, the logs' first.
        kernel::WriteStandardText(STD_ERROR_HANDLE, notes);
    }
    if (options.verbose) {
        Print(prefix, CConvertDlg::kAllDone);
    }
    // Not held back by --quiet. Standard output is free for it, since ParseCommandLine refuses
    // --stats with a document that goes there.
    if (options.document.statistics && whole.statistics) {
        kernel::WriteStandardText(STD_OUTPUT_HANDLE, StatisticsText(*whole.statistics));
    }
    return allRead;
}

}  // namespace cli
