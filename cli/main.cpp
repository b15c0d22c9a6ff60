// ostrel-convert: the conversion that the command line asks for, and what it prints of it.

#include <csignal>

#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "cli/RunPrinter.h"
#include "convert/runs/Run.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace {

bool ErrorIsATerminal() {
    const kernel::ScopedHandle error(GetStdHandle(STD_ERROR_HANDLE));
    return error.IsOpen() && kernel::IsTerminalWithEscapes(error.Get());
}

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
    cli::RunPrinter printer(options, progress);
    return cli::ExitStatus(convert::Run(options, printer));
}
