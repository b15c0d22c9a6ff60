#pragma once
// The command line's conversion of one log, run in this process: its options read by the command
// line's own parser, the log converted by the library from a real file, and the document and
// notes as the program prints them. For the tables of the dating, split and simplify rules,
// which need no process of their own; the program's own tests run it whole.

#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/TestFiles.h"

namespace testing_support {

// As RunConvert with `args` (options and one LOG in `workDir`): the exit code, the document as
// standard output, and the notes or the usage error as standard error.
Outcome ConvertInProcess(const TempDir& workDir, const std::vector<std::string>& args);

}  // namespace testing_support
