#include "cli/MergeRun.h"

#include <deque>

#include "cli/CommandLineDlg.h"
#include "cli/EscapedName.h"
#include "cli/RunNotes.h"
#include "cli/StatisticsText.h"
#include "cli/follow/FollowMessages.h"
#include "convert/MergeLogs.h"
#include "convert/read/SentenceFieldTable.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace cli {

namespace {

// Says a failure of the document on standard error, once.
class DocumentErrors final : public convert::ErrorSink {
public:
    explicit DocumentErrors(std::string prefix) : m_prefix(std::move(prefix)) {}
    void ReportLastError(convert::FailedFile) override {
        if (!failed) {
            Print(m_prefix, SystemText(GetLastError()));
        }
        failed = true;
    }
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
    bool allRead = true;
    std::deque<kernel::ScopedHandle> handles;  // closed once the logs are read
    std::vector<convert::MergeInput> inputs;
    for (const std::string& log : logs) {
        HANDLE file = CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_READONLY, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            progress.Erase();
            Print(MessagePrefix(log), SystemText(GetLastError()));
            allRead = false;
            continue;
        }
        handles.emplace_back(file);
        inputs.push_back({log, file});
    }
    const std::string& output = *options.output;
    const bool toStandardOutput = output == kStandardStream;
    const std::string name = toStandardOutput ? kStandardOutputName : output;
    const std::string prefix = MessagePrefix(name);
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
    const convert::RunContext run{errors,
                                  fields,
                                  options.sentences,
                                  whole,
                                  name,
                                  {options.range, options.tilt, options.heading},
                                  report,
                                  options.document};
    convert::MergeOutcome outcome;
    const int result = convert::MergeLogs(inputs, document.Get(), run, outcome);
    handles.clear();
    progress.Erase();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (const DWORD error = outcome.logs[i].readError; error != 0) {
            Print(MessagePrefix(inputs[i].name), SystemText(error));
            allRead = false;
        }
    }
    if (result != 0 || errors.failed) {
        return false;
    }
    if (!kernel::CommitDocumentFile(document.Release(), kWaitForReaders)) {
        Print(prefix, SystemText(GetLastError()));
        return false;
    }
    std::string notes;
    for (std::size_t i = 0; i < inputs.size() && !options.quiet; ++i) {
        if (outcome.logs[i].readError == 0) {
            notes += Notes(RunNotes(outcome.logs[i].counts, options.document),
                           MessagePrefix(inputs[i].name));
        }
    }
    if (!options.quiet) {
        std::vector<std::string> merged = {"merged " + std::to_string(inputs.size()) +
                                           (inputs.size() == 1 ? " log" : " logs") +
                                           " into one document, in the order of their first times"};
        for (const auto& [earlier, later] : outcome.overlaps) {
            merged.push_back(inputs[outcome.order[earlier]].name + " and " +
                             inputs[outcome.order[later]].name +
                             " overlap in time: each is kept whole, one after the other");
        }
        if (options.document.time && !outcome.timed) {
            merged.push_back(
                "the document has no time: not every log's fixes have a date and time");
        }
        const std::vector<std::string> wholeNotes = RunNotes(whole, options.document);
        merged.insert(merged.end(), wholeNotes.begin(), wholeNotes.end());
        notes += Notes(merged, prefix);
        kernel::WriteStandardText(STD_ERROR_HANDLE, notes);
    }
    if (options.document.statistics && whole.statistics) {
        kernel::WriteStandardText(STD_OUTPUT_HANDLE, StatisticsText(*whole.statistics));
    }
    return allRead;
}

}  // namespace cli
