/*
 * Prints a run's messages on standard error and its statistics on standard output, and turns its
 * result into an exit status. The progress line may share the terminal with both, so it is erased
 * before either is written.
 */
#include "cli/RunPrinter.h"

#include "cli/MessagePrefix.h"
#include "cli/StatisticsText.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ProcessApi.h"

namespace cli {

void RunPrinter::Say(const convert::RunMessage& message) {
    using Kind = convert::RunMessage::Kind;
    // Tested before the erasing, so a message that is held back leaves the progress line in place.
    if ((message.kind == Kind::Note && m_options.quiet) ||
        (message.kind == Kind::Done && !m_options.verbose)) {
        return;
    }
    m_progress.Erase();
    // Each line after the prefix, and no empty line.
    const std::string prefix = MessagePrefix(message.about);
    const std::string& text = message.text;
    std::string lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find_first_of("\r\n", begin);
        end = end == std::string::npos ? text.size() : end;
        if (end > begin) {
            lines += prefix + text.substr(begin, end - begin) + "\n";
        }
        // Steps over one line-end character; in "a\r\nb" the "\n" then yields an empty piece,
        // which the test above drops.
        begin = end + 1;
    }
    kernel::WriteStandardText(STD_ERROR_HANDLE, lines);
}

void RunPrinter::Statistics(const std::string& log, const convert::TrackStatistics& statistics) {
    // A batch's statistics, each log's after its name.
    const bool batch = m_options.logs.size() > 1 && !m_options.merge;
    m_progress.Erase();
    kernel::WriteStandardText(STD_OUTPUT_HANDLE, (batch ? "log: " + log + "\n" : std::string()) +
                                                     StatisticsText(statistics));
}

int ExitStatus(convert::RunResult result) {
    switch (result) {
        case convert::RunResult::Done:
            return 0;
        case convert::RunResult::Interrupted:
            return 130;
        case convert::RunResult::Failed:
            break;
    }
    // Reached by Failed, and by a value outside the cases, which so counts as a failure.
    return 1;
}

}  // namespace cli
