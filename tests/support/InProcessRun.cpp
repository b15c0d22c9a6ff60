#include "tests/support/InProcessRun.h"

#include <gtest/gtest.h>

#include "cli/EscapedName.h"
#include "cli/Options.h"
#include "cli/RunNotes.h"
#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/ConvertLog.h"
#include "dialog/ViewText.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CString.h"

namespace testing_support {

namespace {

class FailureSink final : public convert::ErrorSink {
public:
    void ReportLastError(convert::FailedFile) override { failed = true; }
    bool failed = false;
};

}  // namespace

Outcome ConvertInProcess(const TempDir& workDir, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"ostrel-convert"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    const cli::ParseResult parsed =
        cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    Outcome outcome;
    if (!parsed.options) {
        outcome.exitCode = parsed.exitCode;
        (parsed.toStandardError ? outcome.err : outcome.out) = parsed.text;
        return outcome;
    }
    const cli::Options& options = *parsed.options;
    EXPECT_EQ(options.logs.size(), 1u);
    const std::string& log = options.logs.front();
    CString range(options.range.c_str());
    CString tilt(options.tilt.c_str());
    CString heading(options.heading.c_str());
    BoundViewTexts(range, tilt, heading);
    FailureSink failures;
    SentenceFieldTable fields;
    convert::RunCounts counts;
    const convert::ProgressReport noProgress;
    const std::string document = workDir.File("in-process.document");
    int result = -1;
    {
        const kernel::ScopedHandle in(OpenLog(workDir.File(log)));
        const kernel::ScopedHandle out(CreateKml(document));
        const convert::RunContext run{failures,
                                      fields,
                                      options.sentences,
                                      counts,
                                      log,
                                      {range.View(), tilt.View(), heading.View()},
                                      noProgress,
                                      options.document};
        result = convert::ConvertLog(in.Get(), out.Get(), run);
    }
    outcome.exitCode = result == 0 && !failures.failed ? 0 : 1;
    outcome.out = ReadBytes(document);
    if (outcome.exitCode == 0 && !options.quiet) {
        for (const std::string& note : cli::RunNotes(counts, options.document)) {
            outcome.err += cli::MessagePrefix(log) + note + "\n";
        }
    }
    return outcome;
}

}  // namespace testing_support
