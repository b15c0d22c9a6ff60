#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "convert/runs/RunRequest.h"

namespace cli {

using convert::FollowChoice;
using convert::GpsdAddress;
using convert::kStandardStream;

// The gpsd that a log named gpsd://HOST[:PORT] names, or nothing for any other name; an error
// text in `error` for such a name that is malformed.
std::optional<GpsdAddress> GpsdAddressOf(const std::string& log, std::string& error);

// The run that the command line asks for (its view texts as the dialog's fields would hold them
// after their change handlers), and how much of it is printed.
struct Options : convert::RunRequest {
    bool verbose = false;  // also "All done!"
    bool quiet = false;    // no progress line, no notes on what a log held
    // While the options are read: the kinds of document asked for by their options (--kmz,
    // --gpx), and whether an option was given that only the KML 2.2 document draws. The name of
    // --output may choose a kind too; ParseCommandLine settles the document's kind.
    std::array<bool, convert::kDocumentKinds.size()> kindAsked{};
    bool kml22Asked = false;
    // The last option given of the track's data (--data, --speed-unit), which needs --time.
    const char* dataAsked = nullptr;
};

// What the command line asks for: a conversion, or an answer printed at once.
struct ParseResult {
    std::optional<Options> options;  // empty: print `text` and exit with `exitCode`
    std::string text;
    bool toStandardError = false;
    int exitCode = 0;
};

ParseResult ParseCommandLine(int argc, char** argv);

std::string UsageText();

}  // namespace cli
