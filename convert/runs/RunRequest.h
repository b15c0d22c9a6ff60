#pragma once
// What a caller asks of a run: the logs, where their documents go, what to read of them, which
// document to write and its view, and how (one log, a batch, a merge, a follow). The dialog,
// the command line, the benchmark and the fuzzers each make one; the run does the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "convert/read/SentenceFieldTable.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// The name that "-" stands for, as a log (standard input) and as the document (standard
// output).
inline constexpr const char* kStandardStream = "-";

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

// A log and a document that the caller has opened itself, as the dialog's Convert command does:
// the run converts one into the other; the caller closes both, and gives the document its name.
struct OpenFiles {
    HANDLE log;
    HANDLE document;
};

enum class RunMode { OpenFiles, OneLog, Batch, Merge, Follow };

struct RunRequest {
    std::vector<std::string> logs;
    // The document: with one log, or a merge's; each log's own when none, its name followed by
    // the kind's extension (standard output for standard input).
    std::optional<std::string> output;
    // The view texts as the dialog's fields hold them; the run brings them into their bounds,
    // but for open files, whose caller has.
    std::string range = "10000";
    std::string tilt = "0";
    std::string heading = "0";
    SentenceChoice sentences;
    DocumentChoice document;
    FollowChoice follow;
    bool merge = false;  // every log into the one document of `output`
    // With open files, the one log's name, as the document names it, is logs' first.
    std::optional<OpenFiles> files;
    // The table each sentence is split into: the caller's own where it has one (the dialog's),
    // else the run's.
    SentenceFieldTable* fields = nullptr;

    RunMode Mode() const {
        return files              ? RunMode::OpenFiles
               : follow.follow    ? RunMode::Follow
               : merge            ? RunMode::Merge
               : logs.size() == 1 ? RunMode::OneLog
                                  : RunMode::Batch;
    }
};

}  // namespace convert
