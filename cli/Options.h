#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"

namespace cli {

// The name that "-" stands for, as a log and as the KML file.
inline constexpr const char* kStandardStream = "-";

// Where a run that writes no document (--stats alone) writes it: the system's null device.
#if defined(_WIN32)
inline constexpr const char* kNullDevice = "NUL";
#else
inline constexpr const char* kNullDevice = "/dev/null";
#endif

// What a document's file ends with in a batch: the format's own extension.
std::string DocumentExtension(const convert::DocumentChoice& document);

// Where a gpsd:// log names its gpsd.
struct GpsdAddress {
    std::string host = "localhost";
    std::string port = "2947";
};

// A follow of one log as it grows (--follow, or a gpsd:// log, which implies it).
struct FollowChoice {
    bool follow = false;
    std::optional<double> refreshSeconds;  // default 2
    std::optional<std::string> networkLink;
    bool flyTo = false;
    std::optional<std::uint32_t> baud;  // default: the device's own speed
    std::optional<GpsdAddress> gpsd;

    double Refresh() const { return refreshSeconds.value_or(2); }
};

// The gpsd that a log named gpsd://HOST[:PORT] names, or nothing for any other name; an error
// text in `error` for such a name that is malformed.
std::optional<GpsdAddress> GpsdAddressOf(const std::string& log, std::string& error);

struct Options {
    std::vector<std::string> logs;
    std::optional<std::string> output;
    // The view texts as the dialog's fields would hold them after their change handlers.
    std::string range = "10000";
    std::string tilt = "0";
    std::string heading = "0";
    bool verbose = false;
    bool quiet = false;  // no progress line, no notes on what a log held
    convert::SentenceChoice sentences;
    convert::DocumentChoice document;
    FollowChoice follow;
    bool merge = false;  // every log into the one document of --output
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
