#pragma once
// The log a follow reads: a growing file, standard input, a serial device or gpsd.

#include <memory>
#include <string>

#include "convert/runs/RunCaller.h"
#include "convert/runs/RunRequest.h"
#include "platform/kernel/LiveLog.h"

namespace convert {

// The follow's log, or null once the caller has been told why it cannot be read (about
// `name`). `serial` tells whether it is a serial device; `gpsdWhy` will hold why a connection
// to gpsd ended.
std::unique_ptr<kernel::LiveLog> OpenLog(const RunRequest& request, const std::string& kml,
                                         const std::string& name, RunCaller& caller,
                                         std::string& gpsdWhy, bool& serial);

}  // namespace convert
