// The follow: reads a log as it grows and keeps its document written.

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/documents/NetworkLinkDocument.h"
#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/DocumentFiles.h"
#include "convert/runs/FileNames.h"
#include "convert/runs/LineAssembler.h"
#include "convert/runs/LiveTrack.h"
#include "convert/runs/RunNotes.h"
#include "convert/runs/RunParts.h"
#include "convert/runs/follow/DocumentWrites.h"
#include "convert/runs/follow/FollowLog.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/ErrorText.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/LiveLog.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// How long a read waits for bytes at most: the latency that a follow adds to the refresh's.
constexpr std::uint32_t kPollMilliseconds = 100;
constexpr std::uint32_t kReadBytes = 64 * 1024;
// A gpsd that has sent no position for this long is said to be silent, once.
constexpr int kSilentGpsdSeconds = 5;
// How long the last document waits for a reader that holds the earlier one, and how often it
// tries meanwhile.
constexpr int kLastWriteSeconds = 10;
constexpr std::uint32_t kHeldRetryMilliseconds = 200;
// The count of stops at the first: the follow ends, and a stop after it ends the follow at once.
constexpr unsigned kFirstStop = 1;

// Writes `bytes` as the whole of `path`, replacing it whole or not at all.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    kernel::ScopedHandle file(kernel::CreateDocumentFile(path.c_str(), kernel::PipeReader::Wait));
    DWORD written = 0;
    return file.IsOpen() &&
           WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           kernel::CommitDocumentFile(file.Release());
}

// Seconds with the fewest decimals, up to three, that tell `seconds` from `other`.
std::pair<std::string, std::string> SecondsTexts(double seconds, double other) {
    char one[32];
    char two[32];
    for (int decimals = 1;; ++decimals) {
        std::snprintf(one, sizeof one, "%.*f", decimals, seconds);
        std::snprintf(two, sizeof two, "%.*f", decimals, other);
        if (decimals == 3 || std::string_view(one) != two) {
            return {one, two};
        }
    }
}

std::string BytesText(std::uint64_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// One follow from its start to its exit status: the log read as it grows, its document written
// whenever new fixes have come and the refresh has passed, the rest of the log read at a stop,
// the last document, and the notes.
class FollowRun {
public:
    FollowRun(const RunRequest& request, RunCaller& caller, kernel::LiveLog& source,
              const std::string& gpsdWhy, bool serial, const std::string& name,
              const std::string& kml)
        : m_request(request),
          m_follow(request.follow),
          m_caller(caller),
          m_source(source),
          m_gpsdWhy(gpsdWhy),
          m_serial(serial),
          m_name(name),
          m_kml(kml),
          m_view(request, caller),
          m_run{m_failures, m_fields,       request.sentences, m_counts,
                m_name,     m_view.Texts(), m_noProgress,      request.document},
          m_track(m_run),
          m_lines(m_track),
          m_document(m_kml, m_track, m_failures),
          m_refresh(m_follow.Refresh()),
          m_interval(m_refresh),
          m_longestInterval(m_refresh),
          m_linkWritten(!m_follow.networkLink),
          m_saidSilence(!m_follow.gpsd),
          m_buffer(kReadBytes) {
        // A write is cut short by a stop beyond those it may go on after: while the log is
        // followed, by the first; once the follow is ending, by the second.
        m_track.SetStopCheck([this] { return kernel::StopsRequested() > m_stopsBefore; });
    }

    RunResult Run() {
        try {
            FollowUntilStopped();
            bool interrupted = false;
            if (!m_writeFailed && !m_ended && kernel::StopRequested()) {
                interrupted = ReadTheRest();
            }
            if (!m_writeFailed) {
                WriteTheLast(interrupted);
            }
        } catch (const CMemoryException&) {
            m_caller.Say(SystemFailure(m_name, ERROR_NOT_ENOUGH_MEMORY));
            return RunResult::Failed;
        }
        if (m_writeFailed) {
            return RunResult::Failed;
        }
        if (m_result == RunResult::Done) {
            m_caller.Say({RunMessage::Kind::Done, m_name, kAllDone});
        }
        // Stopped twice, the user asked for no more than the stop's own word.
        if (m_result != RunResult::Interrupted) {
            TellNotes();
        }
        return m_result;
    }

private:
    void SayFailure(DWORD error) {
        m_caller.Say(SystemFailure(m_kml, error, FailedFile::Document));
        m_writeFailed = true;
    }

    void Notice(const std::string& text) { m_caller.Say({RunMessage::Kind::Notice, m_name, text}); }

    // Reads and writes until a stop, a failed write or the end of a stream or device.
    void FollowUntilStopped() {
        m_caller.StartLog(m_name);
        m_started = Clock::now();
        m_nextWrite = m_started;
        while (!m_writeFailed && !kernel::StopRequested()) {
            std::uint32_t wait = kPollMilliseconds;
            if (m_changed && m_caughtUp) {
                const double due = Seconds(m_nextWrite - Clock::now()).count();
                wait = static_cast<std::uint32_t>(
                    std::clamp(due * 1000, 0.0, static_cast<double>(kPollMilliseconds)));
            }
            if (!TakeRead(m_source.Read(m_buffer.data(), kReadBytes, wait))) {
                m_ended = true;
                break;
            }
            if (!m_saidSilence && !m_sawSentence &&
                Clock::now() - m_started >= std::chrono::seconds(kSilentGpsdSeconds)) {
                m_saidSilence = true;
                Notice("connected to gpsd at " + m_follow.gpsd->host + ":" + m_follow.gpsd->port +
                       "; no sentence yet");
            }
            if (m_caughtUp && m_changed && Clock::now() >= m_nextWrite) {
                WriteNow();
            }
            if (!m_sawSentence && m_follow.gpsd) {
                m_caller.Status("connected to gpsd, waiting for its first sentence");
            } else {
                m_caller.Following(m_track.FixCount(), m_track.LastTime());
            }
        }
    }

    // Takes what one read gave; false when the log has ended (a stream, a device, gpsd).
    bool TakeRead(const kernel::LiveLog::Result& read) {
        using Event = kernel::LiveLog::Event;
        if (read.event == Event::Data) {
            char* const end = m_buffer.data() + read.bytes;
            m_sawSentence = m_sawSentence || std::find(m_buffer.data(), end, '$') != end;
            m_lines.Add(m_buffer.data(), read.bytes);
            m_changed = m_changed || m_counts.positions != m_positionsWritten;
        } else if (read.event == Event::Nothing) {
            m_caughtUp = true;
        } else if (read.event == Event::Truncated || read.event == Event::Replaced ||
                   read.event == Event::Rewritten) {
            m_lines.Restart();
            Notice(read.event == Event::Truncated
                       ? "the log was truncated: reading it again from its start"
                   : read.event == Event::Replaced
                       ? "the log was replaced: reading the new one from its start"
                       : "the log was written again from its start: reading it "
                         "again from there");
        } else if (read.event == Event::Folder) {
            Notice("the log's name now names a folder: waiting for a file of that name again");
        } else {
            if (m_follow.gpsd) {
                m_caller.Say(Failure(m_name, "gpsd went away: " + m_gpsdWhy));
                m_result = RunResult::Failed;
            } else if (m_serial) {
                const DWORD error = GetLastError();
                Notice(error == NO_ERROR ? std::string("the device went away")
                                         : "the device went away: " + kernel::ErrorLine(error));
            }
            return false;
        }
        return true;
    }

    // One document, and the network link after the first one written.
    void WriteNow() {
        const Clock::time_point start = Clock::now();
        const WriteOutcome outcome = m_document.Write();
        const double took = Seconds(Clock::now() - start).count();
        if (outcome == WriteOutcome::Failed) {
            SayFailure(m_document.Error());
        } else if (outcome == WriteOutcome::Written) {
            m_positionsWritten = m_counts.positions;
            m_changed = false;
        }
        // Writing takes at most half of the time.
        m_longestWrite = std::max(m_longestWrite, took);
        m_interval = std::max(m_refresh, 2 * took);
        m_longestInterval = std::max(m_longestInterval, m_interval);
        m_nextWrite = start + std::chrono::duration_cast<Clock::duration>(Seconds(m_interval));
        if (!m_linkWritten && outcome == WriteOutcome::Written) {
            m_linkWritten = true;
            const std::string& link = *m_follow.networkLink;
            if (!WriteWhole(link, NetworkLinkDocument(link, m_kml, m_refresh, m_follow.flyTo))) {
                m_caller.Say(SystemFailure(link, GetLastError(), FailedFile::Document));
                m_writeFailed = true;
            }
        }
    }

    // What the log holds at a stop goes into the last document: a file up to the size it had
    // then, however long that takes, a stream as far as it gives at once (it may never pause).
    // A second stop ends the reading there: true then. The stops are counted from the first,
    // which may have come while a write was being cut short.
    bool ReadTheRest() {
        m_stopsBefore = kFirstStop;
        std::optional<std::uint64_t> left = m_source.BytesLeft();
        const Clock::time_point streamEnd = Clock::now() + std::chrono::seconds(1);
        for (;;) {
            const std::uint32_t want =
                left ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*left, kReadBytes))
                     : kReadBytes;
            if (want == 0 || (!left && Clock::now() >= streamEnd)) {
                return false;
            }
            if (kernel::StopsRequested() > m_stopsBefore) {
                return true;
            }
            const kernel::LiveLog::Result read = m_source.Read(m_buffer.data(), want, 0);
            if (read.event != kernel::LiveLog::Event::Data) {
                return false;
            }
            m_lines.Add(m_buffer.data(), read.bytes);
            if (left) {
                *left -= read.bytes;
                m_caller.Status("stopping: reading the rest of the log, " + BytesText(*left) +
                                " to go");
            }
        }
    }

    // The last document, a reader that holds the earlier one waited for a while; none when a
    // second stop ended the reading (`interrupted`), which ends the follow at once.
    void WriteTheLast(bool interrupted) {
        const std::optional<std::uint64_t> unread =
            interrupted ? m_source.BytesLeft() : std::nullopt;
        // The first stop, when it comes only now, lets the last document be written whole.
        m_stopsBefore = kFirstStop;
        m_lines.Finish();
        WriteOutcome outcome = WriteOutcome::Written;
        if (!interrupted && (m_changed || m_counts.positions != m_positionsWritten)) {
            m_caller.Status("writing the last document");
            const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(kLastWriteSeconds);
            for (;;) {
                outcome = m_document.Write();
                if (outcome != WriteOutcome::Held || Clock::now() >= giveUp ||
                    kernel::StopsRequested() > m_stopsBefore) {
                    break;
                }
                kernel::WaitUnlessStopped(kHeldRetryMilliseconds);
            }
        }
        if (outcome == WriteOutcome::Failed || outcome == WriteOutcome::Held) {
            SayFailure(m_document.Error());
        }
        if (outcome == WriteOutcome::CutShort) {
            interrupted = true;
        }
        if (interrupted) {
            Notice(outcome == WriteOutcome::CutShort
                       ? std::string("stopped again while the last document was written: the "
                                     "one before it stays")
                       : "stopped again before the last document was written: the one before it "
                         "stays" +
                             (unread && *unread != 0
                                  ? "; " + BytesText(*unread) + " of the log " +
                                        (*unread == 1 ? "was" : "were") + " not read"
                                  : std::string()));
            m_result = m_writeFailed ? RunResult::Failed : RunResult::Interrupted;
        }
    }

    void TellNotes() {
        m_caller.Counted(m_name, m_document.Written());
        for (std::string& note : RunNotes(m_document.Written(), m_request.document)) {
            m_caller.Say(Note(m_name, std::move(note)));
        }
        if (m_longestInterval > m_refresh) {
            const auto [longest, given] = SecondsTexts(m_longestInterval, m_refresh);
            char took[32];
            std::snprintf(took, sizeof took, "%.*f",
                          static_cast<int>(longest.size() - longest.find('.') - 1), m_longestWrite);
            m_caller.Say(Note(m_name, "writing the document took up to " + std::string(took) +
                                          " s, so it was written as seldom as every " + longest +
                                          " s, not every " + given + " s"));
        }
        if (m_document.TimesHeld() != 0) {
            m_caller.Say(Note(m_name, "another program held the document " +
                                          std::to_string(m_document.TimesHeld()) +
                                          (m_document.TimesHeld() == 1 ? " time" : " times") +
                                          ": it was written again at the next refresh"));
        }
    }

    const RunRequest& m_request;
    const FollowChoice& m_follow;
    RunCaller& m_caller;
    kernel::LiveLog& m_source;
    const std::string& m_gpsdWhy;  // filled in by the connection to gpsd when it ends
    const bool m_serial;
    const std::string& m_name;
    const std::string& m_kml;
    const BoundedView m_view;
    Failures m_failures;
    SentenceFieldTable m_fields;
    RunCounts m_counts;
    const ProgressReport m_noProgress;
    const RunContext m_run;
    LiveTrack m_track;
    LineAssembler m_lines;
    DocumentWrites m_document;
    unsigned m_stopsBefore = 0;
    const double m_refresh;
    double m_interval;
    double m_longestWrite = 0;
    double m_longestInterval;
    bool m_caughtUp = false;
    bool m_changed = true;  // the first document is written even without a fix
    bool m_linkWritten;
    bool m_ended = false;
    bool m_writeFailed = false;
    DWORD m_positionsWritten = 0;
    Clock::time_point m_started;
    // gpsd's own lines (VERSION, DEVICES) come at once; a receiver's sentences may never.
    bool m_saidSilence;
    bool m_sawSentence = false;
    Clock::time_point m_nextWrite;
    std::vector<char> m_buffer;
    RunResult m_result = RunResult::Done;
};

}  // namespace

RunResult RunFollow(const RunRequest& request, RunCaller& caller) {
    const std::string& log = request.logs.front();
    const std::string name = log == kStandardStream ? kStandardInputName : log;
    const std::string kml = DocumentFileOf(request, log);
    std::string gpsdWhy;
    bool serial = false;
    const std::unique_ptr<kernel::LiveLog> source =
        OpenLog(request, kml, name, caller, gpsdWhy, serial);
    if (!source) {
        return RunResult::Failed;
    }
    // No other run may write the document, nor the network link, while the follow lasts.
    std::vector<std::unique_ptr<kernel::DocumentNameHold>> holds;
    const std::optional<std::string>& link = request.follow.networkLink;
    for (const std::string* held : {&kml, link ? &*link : nullptr}) {
        if (held != nullptr) {
            holds.push_back(kernel::HoldDocumentName(held->c_str()));
            if (!holds.back()) {
                caller.Say(SystemFailure(*held, GetLastError(), FailedFile::Document));
                return RunResult::Failed;
            }
        }
    }
    kernel::StopOnInterrupt();
    return FollowRun(request, caller, *source, gpsdWhy, serial, name, kml).Run();
}

}  // namespace convert
