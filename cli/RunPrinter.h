#pragma once
// What the command line prints of a run: each message as lines of standard error after the name
// of its file, the notes unless --quiet, "All done!" with --verbose, the progress line, and the
// statistics of --stats on standard output.

#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "convert/runs/Run.h"
#include "convert/runs/RunCaller.h"

namespace cli {

class RunPrinter final : public convert::RunCaller {
public:
    RunPrinter(const Options& options, ProgressLine& progress)
        : m_options(options), m_progress(progress) {}

    void Say(const convert::RunMessage& message) override;
    void StartLog(const std::string& name) override { m_progress.StartLog(name); }
    void Reading(DWORD scanned, DWORD size) override { m_progress.Update(scanned, size); }
    void Shaping(std::size_t done, std::size_t of) override { m_progress.UpdateShaping(done, of); }
    void Following(std::size_t fixes, std::optional<std::uint32_t> lastTime) override {
        m_progress.UpdateFollow(fixes, lastTime);
    }
    void Status(const std::string& status) override { m_progress.UpdateStatus(status); }
    void Statistics(const std::string& log, const convert::TrackStatistics& statistics) override;

private:
    const Options& m_options;
    ProgressLine& m_progress;
};

// The exit status of a run's result: 0 done, 1 failed, and for a follow stopped twice 130, as a
// shell gives a program that SIGINT ended.
int ExitStatus(convert::RunResult result);

}  // namespace cli
