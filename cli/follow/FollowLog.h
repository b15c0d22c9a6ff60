#pragma once
// The log a follow reads: a growing file, standard input, a serial device or gpsd.

#include <memory>
#include <string>

#include "cli/Options.h"
#include "platform/kernel/LiveLog.h"

namespace cli {

// The follow's log, or null once a message has said why it cannot be read. `serial` tells
// whether it is a serial device; `gpsdWhy` will hold why a connection to gpsd ended.
std::unique_ptr<kernel::LiveLog> OpenLog(const Options& options, const std::string& kml,
                                         const std::string& prefix, std::string& gpsdWhy,
                                         bool& serial);

}  // namespace cli
