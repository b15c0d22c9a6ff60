#pragma once
// The one way into a conversion. Whoever asks for one (the dialog's Convert command, the command
// line, the benchmark, the fuzzers) makes a request and hears what came of it; the run owns
// everything between: the table each sentence is split into, the view's bounds, the opening,
// writing and committing of the files, progress, failures and notes.

#include "convert/runs/RunCaller.h"
#include "convert/runs/RunRequest.h"

namespace convert {

// Done: every log was converted, and every document written (a follow: its last one). Failed:
// a log or a document failed, said to the caller; the others were still converted. Interrupted:
// a follow stopped a second time before its last document was written.
enum class RunResult { Done, Failed, Interrupted };

// CMemoryException only from a run of open files; every other run tells it as a failure.
RunResult Run(const RunRequest& request, RunCaller& caller);

}  // namespace convert
