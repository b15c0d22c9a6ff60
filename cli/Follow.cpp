// The follow: reads a log as it grows and keeps its document written.

#include "cli/Follow.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/LineAssembler.h"
#include "cli/NetworkLink.h"
#include "cli/RunNotes.h"
#include "convert/LiveTrack.h"
#include "dialog/Ostreldlg.h"
#include "dialog/ViewText.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/LiveLog.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/kernel/SystemMessages.h"
#include "platform/mfc/CMemoryException.h"

namespace cli {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// How long a read waits for bytes at most: the latency that a follow adds to the refresh's.
constexpr std::uint32_t kPollMilliseconds = 100;
constexpr std::uint32_t kReadBytes = 64 * 1024;

void Print(const std::string& prefix, const std::string& text) {
    kernel::WriteStandardText(STD_ERROR_HANDLE, prefix + text + "\n");
}

std::string SystemText(DWORD error) {
    LPSTR buffer = nullptr;
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&buffer), 0,
                       nullptr) == 0) {
        return "System error " + std::to_string(error) + ", for which the system has no text.";
    }
    std::string text(buffer);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The run's failures: the first one's code, for one message.
class Failures final : public kml::ErrorSink {
public:
    void ReportLastError(kml::FailedFile) override {
        if (!m_error) {
            m_error = GetLastError();
        }
    }
    std::optional<DWORD> Take() {
        const std::optional<DWORD> error = m_error;
        m_error.reset();
        return error;
    }

private:
    std::optional<DWORD> m_error;
};

// Writes `bytes` as the whole of `path`, replacing it whole or not at all.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    kernel::ScopedHandle file(kernel::CreateDocumentFile(path.c_str(), kernel::PipeReader::Wait));
    DWORD written = 0;
    return file.IsOpen() &&
           WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           kernel::CommitDocumentFile(file.Release());
}

// The follow's log, or null once a message has said why it cannot be read. `serial` tells
// whether it is a serial device; `gpsdWhy` will hold why a connection to gpsd ended.
std::unique_ptr<kernel::LiveLog> OpenLog(const Options& options, const std::string& kml,
                                         const std::string& prefix, std::string& gpsdWhy,
                                         bool& serial) {
    const FollowChoice& follow = options.follow;
    const std::string& log = options.logs.front();
    if (follow.gpsd) {
        std::unique_ptr<kernel::LiveLog> connection =
            kernel::ConnectGpsd(follow.gpsd->host, follow.gpsd->port, gpsdWhy);
        if (!connection) {
            Print(prefix, "cannot connect to gpsd at " + follow.gpsd->host + ":" +
                              follow.gpsd->port + ": " + gpsdWhy);
        }
        return connection;
    }
    if (log == kStandardStream) {
        return kernel::StandardInputStream();
    }
    std::unique_ptr<kernel::LiveLog> source;
    const std::optional<kernel::LiveKind> kind = kernel::KindOfLog(log.c_str());
    if (kind == kernel::LiveKind::File) {
        // The document would replace the very log it follows.
        kernel::FileIdentity logIdentity;
        kernel::FileIdentity kmlIdentity;
        if (kernel::IdentityOfPath(log.c_str(), logIdentity) &&
            kernel::IdentityOfPath(kml.c_str(), kmlIdentity) &&
            kernel::SameFile(logIdentity, kmlIdentity)) {
            Print(prefix, "Output file same as input file!");
            Print(prefix, "Please select a different output filename.");
            return nullptr;
        }
        source = kernel::FollowFile(log.c_str());
    } else if (kind) {
        serial = *kind == kernel::LiveKind::Serial;
        source = kernel::OpenStream(log.c_str(), serial, follow.baud.value_or(0));
    }
    if (!source) {
        Print(prefix, SystemText(GetLastError()));
    }
    return source;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

int Follow(const Options& options, ProgressLine& progress) {
    const FollowChoice& follow = options.follow;
    const std::string& log = options.logs.front();
    const std::string name = log == kStandardStream ? "(standard input)" : log;
    const std::string prefix = "ostrel-convert: " + name + ": ";
    const std::string kml = options.output.value_or(log + DocumentExtension(options.document));
    const std::string kmlPrefix = "ostrel-convert: " + kml + ": ";

    std::string gpsdWhy;
    bool serial = false;
    const std::unique_ptr<kernel::LiveLog> source = OpenLog(options, kml, prefix, gpsdWhy, serial);
    if (!source) {
        return 1;
    }
    kernel::StopOnInterrupt();

    CString range(options.range.c_str());
    CString tilt(options.tilt.c_str());
    CString heading(options.heading.c_str());
    BoundViewTexts(range, tilt, heading);
    Failures failures;
    SentenceFieldTable fields;
    kml::RunCounts counts;
    const std::function<void(DWORD, DWORD)> noProgress;
    const kml::RunContext run{failures,
                              fields,
                              options.sentences,
                              counts,
                              name,
                              {range.View(), tilt.View(), heading.View()},
                              noProgress,
                              options.document};
    kml::LiveTrack track(run);
    LineAssembler lines(track);
    kml::RunCounts written;
    bool writeFailed = false;
    const auto write = [&]() {
        kernel::ScopedHandle file(
            kernel::CreateDocumentFile(kml.c_str(), kernel::PipeReader::Wait));
        if (!file.IsOpen() || track.Write(file.Get(), written) != 0 ||
            !kernel::CommitDocumentFile(file.Release())) {
            const std::optional<DWORD> error = failures.Take();
            progress.Erase();
            Print(kmlPrefix, SystemText(error.value_or(GetLastError())));
            writeFailed = true;
        }
    };

    progress.StartLog(name);
    const double refresh = follow.Refresh();
    double interval = refresh;
    double longestWrite = 0;
    double longestInterval = refresh;
    bool caughtUp = false;
    bool changed = true;  // the first document is written even without a fix
    bool linkWritten = !follow.networkLink;
    DWORD positionsWritten = 0;
    Clock::time_point nextWrite = Clock::now();
    std::vector<char> buffer(kReadBytes);
    int status = 0;
    try {
        while (!writeFailed && !kernel::StopRequested()) {
            const Clock::time_point now = Clock::now();
            std::uint32_t wait = kPollMilliseconds;
            if (changed && caughtUp) {
                const double due = Seconds(nextWrite - now).count();
                wait = static_cast<std::uint32_t>(
                    std::clamp(due * 1000, 0.0, static_cast<double>(kPollMilliseconds)));
            }
            const kernel::LiveLog::Result read = source->Read(buffer.data(), kReadBytes, wait);
            using Event = kernel::LiveLog::Event;
            if (read.event == Event::Data) {
                lines.Add(buffer.data(), read.bytes);
                changed = changed || counts.positions != positionsWritten;
            } else if (read.event == Event::Nothing) {
                caughtUp = true;
            } else if (read.event == Event::Truncated || read.event == Event::Replaced) {
                lines.Restart();
                progress.Erase();
                Print(prefix, read.event == Event::Truncated
                                  ? "the log was truncated: reading it again from its start"
                                  : "the log was replaced: reading the new one from its start");
            } else {
                progress.Erase();
                if (follow.gpsd) {
                    Print(prefix, "gpsd went away: " + gpsdWhy);
                    status = 1;
                } else if (serial) {
                    Print(prefix, "the device went away: " + SystemText(GetLastError()));
                }
                break;
            }
            if (caughtUp && changed && Clock::now() >= nextWrite) {
                const Clock::time_point start = Clock::now();
                write();
                const double took = Seconds(Clock::now() - start).count();
                positionsWritten = counts.positions;
                changed = false;
                // Writing takes at most half of the time.
                longestWrite = std::max(longestWrite, took);
                interval = std::max(refresh, 2 * took);
                longestInterval = std::max(longestInterval, interval);
                nextWrite = start + std::chrono::duration_cast<Clock::duration>(Seconds(interval));
                if (!linkWritten && !writeFailed) {
                    linkWritten = true;
                    if (!WriteWhole(
                            *follow.networkLink,
                            NetworkLinkDocument(*follow.networkLink, kml, refresh, follow.flyTo))) {
                        progress.Erase();
                        Print("ostrel-convert: " + *follow.networkLink + ": ",
                              SystemText(GetLastError()));
                        writeFailed = true;
                    }
                }
            }
            progress.UpdateFollow(track.FixCount(), track.LastTime());
        }
        // What the log holds at a stop goes into the last document too, as far as a second's
        // reading takes it (a stream may never pause).
        const Clock::time_point drainEnd = Clock::now() + std::chrono::seconds(1);
        for (bool more = !writeFailed && kernel::StopRequested(); more;) {
            const kernel::LiveLog::Result read = source->Read(buffer.data(), kReadBytes, 0);
            more = read.event == kernel::LiveLog::Event::Data;
            if (more) {
                lines.Add(buffer.data(), read.bytes);
                more = Clock::now() < drainEnd;
            }
        }
        if (!writeFailed) {
            lines.Finish();
            if (changed || counts.positions != positionsWritten) {
                write();
            }
        }
    } catch (const CMemoryException&) {
        progress.Erase();
        Print(prefix, SystemText(ERROR_NOT_ENOUGH_MEMORY));
        return 1;
    }
    progress.Erase();
    if (writeFailed) {
        return 1;
    }
    if (status == 0 && options.verbose) {
        Print(prefix, CConvertDlg::kAllDone);
    }
    if (!options.quiet) {
        for (const std::string& note : RunNotes(written)) {
            Print(prefix, note);
        }
        if (longestInterval > refresh) {
            Print(prefix, "writing the document took up to " + SecondsText(longestWrite) +
                              " s, so it was written as seldom as every " +
                              SecondsText(longestInterval) + " s, not every " +
                              SecondsText(refresh) + " s");
        }
    }
    return status;
}

}  // namespace cli
