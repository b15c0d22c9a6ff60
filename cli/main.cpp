// ostrel-convert: the Convert command of the dialog, driven from the command line.

#include <csignal>
#include <string>
#include <vector>

#include "cli/BatchLogs.h"
#include "cli/CommandLineDlg.h"
#include "cli/EscapedName.h"
#include "cli/MergeRun.h"
#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "cli/RunNotes.h"
#include "cli/StatisticsText.h"
#include "cli/WrittenFiles.h"
#include "cli/follow/Follow.h"
#include "platform/desktop/headless/HeadlessDesktop.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CommandDispatch.h"

namespace {

CWinApp theApp;

bool ErrorIsATerminal() {
    const kernel::ScopedHandle error(GetStdHandle(STD_ERROR_HANDLE));
    return error.IsOpen() && kernel::IsTerminalWithEscapes(error.Get());
}

// Prints a text as lines of "ostrel-convert: LOG: " and the line, with no empty line.
void PrintMessage(const std::string& prefix, const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        end = end == std::string::npos ? text.size() : end;
        if (end > begin) {
            kernel::WriteStandardText(STD_ERROR_HANDLE,
                                      prefix + text.substr(begin, end - begin) + "\n");
        }
        begin = end + 1;
    }
}

// Runs the Convert command once for `log`; true when its document is in place.
bool ConvertOne(const cli::Options& options, const std::string& log, cli::ProgressLine& progress) {
    auto& desktop = desktop::Headless();
    desktop.ClearMessageBoxes();
    const bool fromStandardInput = log == cli::kStandardStream;
    const std::string name = fromStandardInput ? cli::kStandardInputName : log;
    const std::string prefix = cli::MessagePrefix(name);
    const bool verbose = options.verbose;
    if (!fromStandardInput && kernel::IsFolder(log.c_str())) {
        progress.Erase();
        PrintMessage(prefix, cli::kFolderNotLog);
        return false;
    }

    cli::CCommandLineDlg dlg;
    const std::string kml = cli::KmlFileOf(options, log);
    dlg.m_bLogIsStandardInput = fromStandardInput;
    dlg.m_bKmlIsStandardOutput = kml == cli::kStandardStream;
    dlg.m_strInputFile = name.c_str();
    dlg.m_strKmlFile = dlg.m_bKmlIsStandardOutput ? cli::kStandardOutputName : kml.c_str();
    // Each box the command shows, in order.
    std::vector<std::string> shown;
    desktop.SetMessageBoxSink(
        [&shown](const desktop::MessageBoxRequest& box) { shown.push_back(box.text); });
    dlg.m_strRange = options.range.c_str();
    dlg.m_strTilt = options.tilt.c_str();
    dlg.m_strHeading = options.heading.c_str();
    dlg.m_sentenceChoice = options.sentences;
    dlg.m_documentChoice = options.document;
    progress.StartLog(name);
    dlg.m_progress.reading = [&progress](DWORD scanned, DWORD size) {
        progress.Update(scanned, size);
    };
    dlg.m_progress.shaping = [&progress](std::size_t done, std::size_t of) {
        progress.UpdateShaping(done, of);
    };

    ConvertOutcome outcome = ConvertOutcome::Failed;
    mfc::RunCommand([&] { outcome = dlg.ConvertCommand(); });
    desktop.SetMessageBoxSink(nullptr);
    const bool converted = outcome == ConvertOutcome::Done;
    if (converted && verbose) {
        shown.emplace_back(CConvertDlg::kAllDone);
    }
    // A message names the file it is about: the document's when its file could not be made,
    // written or committed.
    const std::string about =
        outcome == ConvertOutcome::KmlFileFailed
            ? cli::MessagePrefix(dlg.m_bKmlIsStandardOutput ? cli::kStandardOutputName : kml)
            : prefix;
    for (const std::string& text : shown) {
        progress.Erase();
        PrintMessage(about, text);
    }
    if (converted && !options.quiet) {
        for (const std::string& note : cli::RunNotes(dlg.m_lastRun, options.document)) {
            progress.Erase();
            PrintMessage(prefix, note);
        }
    }
    if (converted && options.document.statistics && dlg.m_lastRun.statistics) {
        // A batch's statistics, each log's after its name.
        std::string text = options.logs.size() > 1 ? "log: " + name + "\n" : "";
        text += cli::StatisticsText(*dlg.m_lastRun.statistics);
        progress.Erase();
        kernel::WriteStandardText(STD_OUTPUT_HANDLE, text);
    }
    return converted;
}

#if defined(_WIN32)
// The C runtime has expanded each pattern that matches files (WindowsWildcards.cpp); one that
// is left still holds a wildcard, which no Windows file name can. The question mark of a long
// path's \\?\ prefix is none.
bool IsUnmatchedPattern(const std::string& log) {
    const std::size_t name = log.starts_with("\\\\?\\") ? 4 : 0;
    return log.find_first_of("*?", name) != std::string::npos;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // No file that the program opens can take the place of a stream it was started without,
    // to be written as standard output.
    kernel::HoldClosedStandardStreams();
    kernel::EndOnConsoleInterrupt();
#if !defined(_WIN32)
    // A file-size limit (ulimit -f) fails the write that crosses it, shown as an error, instead
    // of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A pipe whose reader has gone fails the write, shown as an error, instead of ending it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const cli::ParseResult parsed = cli::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        kernel::WriteStandardText(parsed.toStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE,
                                  parsed.text);
        return parsed.exitCode;
    }
    const cli::Options& options = *parsed.options;
    cli::ProgressLine progress(!options.quiet && ErrorIsATerminal(), options.logs.size() > 1);
    if (options.follow.follow) {
        return cli::Follow(options, progress);
    }
    if (options.merge) {
        std::vector<std::string> logs;
        bool allFound = true;
        for (const std::string& log : options.logs) {
#if defined(_WIN32)
            if (IsUnmatchedPattern(log)) {
                PrintMessage(cli::MessagePrefix(log), "no file matches this pattern");
                allFound = false;
                continue;
            }
#endif
            logs.push_back(log);
        }
        return cli::RunMerge(options, logs, progress) && allFound ? 0 : 1;
    }
    bool allConverted = true;
    std::vector<std::string> kmlFiles;
    for (const std::string& log : options.logs) {
        kmlFiles.push_back(cli::KmlFileOf(options, log));
    }
    // A log whose document would replace another log of the batch, or go into the file of
    // another log's document.
    const std::vector<std::string> refusals = options.document.discard
                                                  ? std::vector<std::string>(options.logs.size())
                                                  : cli::BatchRefusals(options.logs, kmlFiles);
    for (std::size_t i = 0; i < options.logs.size(); ++i) {
        const std::string& log = options.logs[i];
        if (!refusals[i].empty()) {
            progress.Erase();
            PrintMessage(
                cli::MessagePrefix(log == cli::kStandardStream ? cli::kStandardInputName : log),
                refusals[i]);
            allConverted = false;
            continue;
        }
#if defined(_WIN32)
        if (IsUnmatchedPattern(log)) {
            progress.Erase();
            PrintMessage(cli::MessagePrefix(log), "no file matches this pattern");
            allConverted = false;
            continue;
        }
#endif
        allConverted = ConvertOne(options, log, progress) && allConverted;
    }
    return allConverted ? 0 : 1;
}
