#pragma once
// What a run tells its caller while it goes: each message in the order a user reads them, the
// view's bounded texts, how far it is, and the track's statistics. The command line prints
// them; the dialog shows its failures in boxes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/base/ErrorSink.h"
#include "convert/base/RunCounts.h"
#include "convert/base/TrackStatistics.h"
#include "convert/base/ViewTexts.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// What the dialog says of a conversion that went through, and a run's Done message.
inline constexpr const char* kAllDone = "All done!";

struct RunMessage {
    enum class Kind {
        Failure,  // of a log, a document or the run: always told
        Notice,   // of what a follow met on its way: always told
        Note,     // of what a log held, once it converted
        Done,     // "All done!": a log, a merge or a follow went through
    };
    Kind kind;
    std::string about;  // the file it is about, as messages name it: "(standard input)"
    std::string text;   // one line or more
    // A failure of the system's: its code, whose text `text` is, and the file it is about.
    DWORD systemError = 0;
    FailedFile file = FailedFile::Log;
};

class RunCaller {
public:
    virtual void Say(const RunMessage& message) = 0;

    // The view texts, once the run has brought them into their bounds, before it converts.
    virtual void ViewBounded(const ViewTexts&) {}

    // A log (or a merge's document) begins; its bytes scanned of its size, every mebibyte;
    // its path simplified `done` parts of `of`; a follow's fixes so far and the time of day
    // (UTC milliseconds) of the last that has one, or what the follow is doing instead.
    virtual void StartLog(const std::string&) {}
    virtual void Reading(DWORD, DWORD) {}
    virtual void Shaping(std::size_t, std::size_t) {}
    virtual void Following(std::size_t, std::optional<std::uint32_t>) {}
    virtual void Status(const std::string&) {}

    // What a log that converted held (a merge's: the whole document's, a follow's: its last
    // document's), before its notes; and the track's statistics that --stats asks for.
    virtual void Counted(const std::string&, const RunCounts&) {}
    virtual void Statistics(const std::string&, const TrackStatistics&) {}

protected:
    ~RunCaller() = default;
};

}  // namespace convert
