#pragma once

#include "cli/Options.h"
#include "cli/ProgressLine.h"

namespace cli {

// Follows the one log of `options` as it grows (--follow, or a gpsd:// log): writes the
// document of what it holds, then the whole document again, each time replacing the last one
// whole, whenever new fixes have come and the refresh time has passed, until Ctrl+C, SIGTERM,
// the end of a stream or the loss of a device. The exit status: 0 once the last document is
// written; 1 when the log cannot be read, a document cannot be written or gpsd goes away.
int Follow(const Options& options, ProgressLine& progress);

}  // namespace cli
