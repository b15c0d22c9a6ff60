/*
 * Converts one log inside the test process and returns an Outcome like that of a separate run. The
 * arguments pass through the command line's parser. If that yields no options, its exit code and
 * text are the whole outcome; otherwise the log and a document file are opened, convert::Run fills
 * the document, and its bytes come back as standard output. NoteCaller gathers the notes meanwhile
 * and remembers a failure.
 */
#include "tests/support/InProcessRun.h"

#include <gtest/gtest.h>

#include "cli/MessagePrefix.h"
#include "cli/Options.h"
#include "convert/runs/Run.h"
#include "convert/runs/ViewText.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CString.h"

namespace testing_support {

namespace {

// The notes the command line prints, and whether a failure was told.
class NoteCaller final : public convert::RunCaller {
public:
    void Say(const convert::RunMessage& message) override {
        if (message.kind == convert::RunMessage::Kind::Failure) {
            failed = true;
        } else if (message.kind == convert::RunMessage::Kind::Note) {
            notes += cli::MessagePrefix(message.about) + message.text + "\n";
        }
    }
    bool failed = false;
    std::string notes;
};

}  // namespace

Outcome ConvertInProcess(const TempDir& workDir, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"ostrel-convert"};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of `words`, so `words` must not change until parsing is
    // done.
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
    cli::Options options = *parsed.options;
    EXPECT_EQ(options.logs.size(), 1u);
    const std::string document = workDir.File("in-process.document");
    NoteCaller caller;
    convert::RunResult result = convert::RunResult::Failed;
    {
        const kernel::ScopedHandle in(OpenLog(workDir.File(options.logs.front())));
        const kernel::ScopedHandle out(CreateKml(document));
        // The view within its bounds, as the Convert command brings it.
        CString range(options.range.c_str());
        CString tilt(options.tilt.c_str());
        CString heading(options.heading.c_str());
        BoundViewTexts(range, tilt, heading);
        options.range = range.View();
        options.tilt = tilt.View();
        options.heading = heading.View();
        options.files = convert::OpenFiles{in.Get(), out.Get()};
        result = convert::Run(options, caller);
    }
    // A Failure message makes the exit code 1 even where Run returns Done.
    outcome.exitCode = result == convert::RunResult::Done && !caller.failed ? 0 : 1;
    outcome.out = ReadBytes(document);
    if (outcome.exitCode == 0 && !options.quiet) {
        outcome.err = caller.notes;
    }
    return outcome;
}

}  // namespace testing_support
