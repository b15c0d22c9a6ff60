// One log, or a batch of them one after the other, each by its name: the Convert command's
// steps, with standard input and output for "-", the failures told after the log's command.

#include <optional>
#include <vector>

#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/BatchLogs.h"
#include "convert/runs/DocumentFiles.h"
#include "convert/runs/FileNames.h"
#include "convert/runs/RunNotes.h"
#include "convert/runs/RunParts.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

constexpr const char* kSameFile =
    "Output file same as input file!\nPlease select a different output filename.";

// How a log's command ended: with the document in place, or after a failure about the log (or
// the run), or about the document (its open, a write or its commit).
enum class Outcome { Done, Failed, DocumentFailed };

// The failures of one log's command, kept in their order until it ends.
class CommandFailures final : public ErrorSink {
public:
    void ReportLastError(FailedFile file) override { System(GetLastError(), file); }
    void System(DWORD error, FailedFile file) {
        told.push_back(SystemFailure("", error, file));
        documentFailed = documentFailed || file == FailedFile::Document;
    }
    void Refuse(const char* text) { told.push_back(Failure("", text)); }

    std::vector<RunMessage> told;
    bool documentFailed = false;
};

// The steps of the Convert command, for `logName` into `documentName`.
class LogCommand {
public:
    LogCommand(const RunRequest& request, RunCaller& caller, std::string logName,
               std::string documentName, bool fromStandardInput, bool toStandardOutput)
        : m_request(request),
          m_caller(caller),
          m_logName(std::move(logName)),
          m_documentName(std::move(documentName)),
          m_fromStandardInput(fromStandardInput),
          m_toStandardOutput(toStandardOutput) {}

    Outcome Run() {
        if (!m_logName.empty() && m_documentName == m_logName) {
            m_failures.Refuse(kSameFile);
            return Outcome::Failed;
        }
        if (m_logName.empty()) {
            m_failures.Refuse("No input file specified");
            return Outcome::Failed;
        }
        kernel::ScopedHandle log(m_fromStandardInput
                                     ? GetStdHandle(STD_INPUT_HANDLE)
                                     : CreateFileA(m_logName.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_READONLY,
                                                   nullptr));
        if (!log.IsOpen()) {
            m_failures.System(GetLastError(), FailedFile::Log);
            return Outcome::Failed;
        }
        if (m_documentName.empty()) {
            m_failures.Refuse("No output file specified");
            return Outcome::Failed;
        }
        // The log under another name (a link, "./", /proc/self/fd/N) is the same file too, and
        // standard output may be the very file that the log is.
        if (m_toStandardOutput ? kernel::StandardStreamIsFile(STD_OUTPUT_HANDLE, log.Get())
                               : kernel::PathNamesFile(m_documentName.c_str(), log.Get())) {
            m_failures.Refuse(kSameFile);
            return Outcome::Failed;
        }
        // Until its commit the document is a new file, and the file of its name stays as it was.
        kernel::ScopedHandle document(m_toStandardOutput
                                          ? GetStdHandle(STD_OUTPUT_HANDLE)
                                          : CreateDocumentFileWaiting(m_documentName.c_str()));
        if (!document.IsOpen()) {
            m_failures.System(GetLastError(), FailedFile::Document);
            return Outcome::DocumentFailed;
        }
        const BoundedView view(m_request, m_caller);
        const ProgressReport progress = ProgressOf(m_caller);
        const RunContext run{m_failures,   m_fields, m_request.sentences, counts, m_logName,
                             view.Texts(), progress, m_request.document};
        const int result = ConvertLog(log.Get(), document.Get(), run);
        log.Close();
        // The document's last bytes reach the disk, and it takes its name, only after a run that
        // went through; a failed run's document goes.
        if (result != 0) {
            document.Close();
            return m_failures.documentFailed ? Outcome::DocumentFailed : Outcome::Failed;
        }
        if (!kernel::CommitDocumentFile(document.Release(), kWaitForReaders)) {
            m_failures.System(GetLastError(), FailedFile::Document);
            return Outcome::DocumentFailed;
        }
        return Outcome::Done;
    }

    // Every failure, each about the document's file when the command failed on it, else about
    // the log.
    void TellFailures(Outcome outcome) {
        for (RunMessage& message : m_failures.told) {
            message.about = outcome == Outcome::DocumentFailed ? m_documentName : m_logName;
            m_caller.Say(message);
        }
    }

    void OutOfMemory() { m_failures.Refuse(mfc::kOutOfMemoryText); }

    RunCounts counts;

private:
    const RunRequest& m_request;
    RunCaller& m_caller;
    const std::string m_logName;
    const std::string m_documentName;
    const bool m_fromStandardInput;
    const bool m_toStandardOutput;
    CommandFailures m_failures;
    SentenceFieldTable m_fields;
};

// Converts `log`; true when its document is in place.
bool ConvertNamedLog(const RunRequest& request, const std::string& log, RunCaller& caller) {
    const bool fromStandardInput = log == kStandardStream;
    const std::string name = fromStandardInput ? kStandardInputName : log;
    if (!fromStandardInput && kernel::IsFolder(log.c_str())) {
        caller.Say(Failure(name, kFolderNotLog));
        return false;
    }
    const std::string kml = DocumentFileOf(request, log);
    const bool toStandardOutput = kml == kStandardStream;
    LogCommand command(request, caller, name, toStandardOutput ? kStandardOutputName : kml,
                       fromStandardInput, toStandardOutput);
    caller.StartLog(name);
    Outcome outcome = Outcome::Failed;
    try {
        outcome = command.Run();
    } catch (const CMemoryException&) {
        command.OutOfMemory();
    }
    command.TellFailures(outcome);
    if (outcome != Outcome::Done) {
        return false;
    }
    caller.Say({RunMessage::Kind::Done, name, kAllDone});
    caller.Counted(name, command.counts);
    for (std::string& note : RunNotes(command.counts, request.document)) {
        caller.Say(Note(name, std::move(note)));
    }
    if (request.document.statistics && command.counts.statistics) {
        caller.Statistics(name, *command.counts.statistics);
    }
    return true;
}

}  // namespace

RunResult RunLogs(const RunRequest& request, RunCaller& caller) {
    std::vector<std::string> documents;
    for (const std::string& log : request.logs) {
        documents.push_back(DocumentFileOf(request, log));
    }
    // A log whose document would replace another log of the batch, or go into the file of
    // another log's document.
    const std::vector<std::string> refusals = request.document.discard
                                                  ? std::vector<std::string>(request.logs.size())
                                                  : BatchRefusals(request.logs, documents);
    bool allConverted = true;
    for (std::size_t i = 0; i < request.logs.size(); ++i) {
        const std::string& log = request.logs[i];
        if (!refusals[i].empty()) {
            caller.Say(Failure(log == kStandardStream ? kStandardInputName : log, refusals[i]));
            allConverted = false;
            continue;
        }
#if defined(_WIN32)
        if (IsUnmatchedPattern(log)) {
            caller.Say(Failure(log, "no file matches this pattern"));
            allConverted = false;
            continue;
        }
#endif
        allConverted = ConvertNamedLog(request, log, caller) && allConverted;
    }
    return allConverted ? RunResult::Done : RunResult::Failed;
}

}  // namespace convert
