#pragma once
// The files that a run reads and writes, checked before anything is written: no file that it
// writes may be one that it reads or another that it writes, whatever the paths that name them
// and whether the file is there yet or not, and none may be a device that the system opens by
// its name alone.

#include <optional>
#include <string>

#include "cli/Options.h"

namespace cli {

// Why the run cannot go ahead as given, naming both files; nothing where nothing is in the way.
// A KML file named exactly as the one log is left to the Convert command, whose own message
// says so.
std::optional<std::string> FilesInTheWay(const Options& options);

}  // namespace cli
