#pragma once
// The run's parts, one for each mode of its request, and what they share; only the run's own
// files include this.

#include <string>

#include "convert/runs/ConvertLog.h"
#include "convert/runs/Run.h"
#include "convert/runs/RunCaller.h"
#include "convert/runs/RunRequest.h"
#include "platform/mfc/CString.h"

namespace convert {

RunResult RunOpenFiles(const RunRequest& request, RunCaller& caller);
RunResult RunLogs(const RunRequest& request, RunCaller& caller);
RunResult RunMerge(const RunRequest& request, RunCaller& caller);
RunResult RunFollow(const RunRequest& request, RunCaller& caller);

// The request's view texts, brought into their bounds as the Convert command brings them, and
// told to the caller.
class BoundedView {
public:
    BoundedView(const RunRequest& request, RunCaller& caller);
    ViewTexts Texts() const { return {m_range.View(), m_tilt.View(), m_heading.View()}; }

private:
    CString m_range;
    CString m_tilt;
    CString m_heading;
};

// What a run tells of its reading and shaping, to the caller.
ProgressReport ProgressOf(RunCaller& caller);

// A failure told to the caller: a text of the run's own, or the system's for `error`.
RunMessage Failure(std::string about, std::string text);
RunMessage SystemFailure(std::string about, DWORD error, FailedFile file = FailedFile::Log);
RunMessage Note(std::string about, std::string text);

#if defined(_WIN32)
// Whether `log` is a pattern of the command line's wildcards that matched no file: the C
// runtime has expanded each that matches (cli/WindowsWildcards.cpp), and one that is left still
// holds a wildcard, which no Windows file name can. The question mark that begins a long path
// ("\\?\C:\...") is none.
bool IsUnmatchedPattern(const std::string& log);
#endif

}  // namespace convert
