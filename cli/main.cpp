// ostrel-convert: the Convert command of the dialog, driven from the command line.

#include <cstdio>
#include <string>

#include "cli/Options.h"
#include "dialog/Ostreldlg.h"
#include "platform/desktop/headless/HeadlessDesktop.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CommandDispatch.h"

namespace {

CWinApp theApp;

constexpr const char* kAllDone = "All done!";

// Prints a message box as lines of "ostrel-convert: " and the text, with no empty line.
void PrintMessage(const std::string& prefix, const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        end = end == std::string::npos ? text.size() : end;
        if (end > begin) {
            std::fprintf(stderr, "%s%s\n", prefix.c_str(), text.substr(begin, end - begin).c_str());
        }
        begin = end + 1;
    }
}

// Runs the Convert command once for `log`; true when it said "All done!".
bool ConvertOne(const cli::Options& options, const std::string& log) {
    auto& desktop = desktop::Headless();
    desktop.ClearMessageBoxes();
    // With several logs each message says which log it is about.
    const std::string prefix =
        std::string("ostrel-convert: ") + (options.logs.size() > 1 ? log + ": " : "");
    const bool verbose = options.verbose;
    desktop.SetMessageBoxSink([prefix, verbose](const desktop::MessageBoxRequest& box) {
        if (box.text != kAllDone || verbose) {
            PrintMessage(prefix, box.text);
        }
    });

    CConvertDlg dlg;
    dlg.m_strInputFile = log.c_str();
    dlg.m_strKmlFile = options.output.value_or(log + ".kml").c_str();
    dlg.m_strRange = options.range.c_str();
    dlg.m_strTilt = options.tilt.c_str();
    dlg.m_strHeading = options.heading.c_str();
    const bool completed = mfc::RunCommand([&] { dlg.OnBnClickedConvert(); });
    const auto& boxes = desktop.MessageBoxes();
    return completed && !boxes.empty() && boxes.back().text == kAllDone;
}

}  // namespace

int main(int argc, char** argv) {
    const cli::ParseResult parsed = cli::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.text.c_str(), parsed.toStandardError ? stderr : stdout);
        return parsed.exitCode;
    }
    bool allConverted = true;
    for (const std::string& log : parsed.options->logs) {
        allConverted = ConvertOne(*parsed.options, log) && allConverted;
    }
    return allConverted ? 0 : 1;
}
