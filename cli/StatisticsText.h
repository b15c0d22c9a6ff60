#pragma once
// The track's statistics as --stats prints them, for scripts: one "name: value" a line, the
// values in metres, seconds and metres per second, "none" where the fixes cannot give one.

#include <string>

#include "convert/base/RunCounts.h"

namespace cli {

std::string StatisticsText(const convert::TrackStatistics& statistics);

}  // namespace cli
