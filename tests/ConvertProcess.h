#pragma once
// The real ostrel-convert binary, run as a user runs it.

#include <optional>
#include <string>
#include <vector>

#include "tests/TestFiles.h"

namespace testing_support {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs ostrel-convert with `args` in `workDir`, its standard streams captured in files there;
// standard input is `input` when given, otherwise /dev/null.
Outcome RunConvert(const TempDir& workDir, const std::vector<std::string>& args,
                   const std::optional<std::string>& input = std::nullopt);

}  // namespace testing_support
