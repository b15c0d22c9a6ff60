// The follow: reads a log as it grows and keeps its document written.

#include "cli/Follow.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/EscapedName.h"
#include "cli/LineAssembler.h"
#include "cli/NetworkLink.h"
#include "cli/RunNotes.h"
#include "cli/WrittenFiles.h"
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
// The size of the read buffer, and so the most that one read may ask for.
constexpr std::uint32_t kReadBytes = 64 * 1024;
// A gpsd that has sent no position for this long is said to be silent, once.
constexpr int kSilentGpsdSeconds = 5;
// How long the last document waits for a reader that holds the earlier one, and how often it
// tries meanwhile.
constexpr int kLastWriteSeconds = 10;
constexpr std::uint32_t kHeldRetryMilliseconds = 200;
// The exit status of a follow stopped twice, as a shell gives a program that SIGINT ended.
constexpr int kInterruptedStatus = 130;

// The text is sent as one string, line end included; `prefix` already ends with ": ".
void Print(const std::string& prefix, const std::string& text) {
    kernel::WriteStandardText(STD_ERROR_HANDLE, prefix + text + "\n");
}

// FormatMessageA allocates the buffer itself, which is why its address is passed cast to LPSTR and
// why LocalFree must release it once the text is copied.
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
    // System texts end with a line break, and Print adds its own.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The run's failures: the first one's code, for one message.
class Failures final : public convert::ErrorSink {
public:
    void ReportLastError(convert::FailedFile) override {
        // Later failures of the same write often follow from the first, so only the first code is
        // kept. It is read at once, before another system call can replace it.
        if (!m_error) {
            m_error = GetLastError();
        }
    }
    // Hands the code over and forgets it, so that the next write starts without an old failure.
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
    // The order of the chain matters: the file is committed only once it is open and written.
    // Release gives the handle up to the commit; on an earlier failure the ScopedHandle closes it
    // and the new bytes do not become the document.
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
    // The source is chosen in this order: gpsd if asked for, then standard input for "-", then
    // whatever kind the path turns out to be. Only a regular file is compared with the KML file.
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
        // A KML file that does not exist yet has no identity, so the test fails and the follow
        // goes on.
        if (kernel::IdentityOfPath(log.c_str(), logIdentity) &&
            kernel::IdentityOfPath(kml.c_str(), kmlIdentity) &&
            kernel::SameFile(logIdentity, kmlIdentity)) {
            Print(prefix, "Output file same as input file!");
            Print(prefix, "Please select a different output filename.");
            return nullptr;
        }
        source = kernel::FollowFile(log.c_str());
    } else if (kind) {
        // Set before the stream is opened, because OpenStream needs it, and Follow uses it later
        // to word the end of the log. A baud of 0 is passed when none was chosen.
        serial = *kind == kernel::LiveKind::Serial;
        source = kernel::OpenStream(log.c_str(), serial, follow.baud.value_or(0));
    }
    // Reached with null both when the kind could not be told and when opening failed; the system's
    // last error gives the reason for either.
    if (!source) {
        Print(prefix, SystemText(GetLastError()));
    }
    return source;
}

// Seconds with the fewest decimals, up to three, that tell `seconds` from `other`.
std::pair<std::string, std::string> SecondsTexts(double seconds, double other) {
    char one[32];
    char two[32];
    // 1.04 and 1 both begin as "1.0", so a second decimal gives "1.04" and "1.00". The third
    // decimal is the limit, even if the texts are still equal, as for 1.0004 and 1.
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

// What became of one write of the document.
enum class Outcome { Written, Held, CutShort, Failed };

// The follow's document, written whole again each time; a reader that holds the earlier one
// where the system lets it block the replacement (Windows) only delays it.
class DocumentWrites {
public:
    // Keeps references only: the path, the track and the failure sink must outlive this object.
    DocumentWrites(const std::string& kml, convert::LiveTrack& track, Failures& failures)
        : m_kml(kml), m_track(track), m_failures(failures) {}

    // Writes a new file and puts it in place only when the track has written all of it. Held means
    // that a later try may succeed, Failed that the follow should give up, and CutShort that a
    // stop came during the writing.
    Outcome Write() {
        convert::RunCounts counts;
        kernel::ScopedHandle file(
            kernel::CreateDocumentFile(m_kml.c_str(), kernel::PipeReader::Wait));
        // Stays -1 when the file could not be opened, so that case takes the same path as a failed
        // write.
        int result = -1;
        if (file.IsOpen()) {
            result = m_track.Write(file.Get(), counts);
            if (result == convert::LiveTrack::kCutShort) {
                // A failure recorded during a cut write is dropped, or the next write would report
                // it as its own.
                m_failures.Take();
                return Outcome::CutShort;  // the handle's close leaves the earlier document
            }
        }
        if (result == 0 && kernel::CommitDocumentFile(file.Release())) {
            // Stored only after the commit, so Written() describes the document in place and not
            // one that was begun and lost.
            m_written = counts;
            m_error = NO_ERROR;
            return Outcome::Written;
        }
        // A failure that the track reported goes first; if there is none, opening or committing
        // failed and the system's last error tells why.
        m_error = m_failures.Take().value_or(GetLastError());
        if (m_error == ERROR_SHARING_VIOLATION || m_error == ERROR_ACCESS_DENIED) {
            ++m_held;
            return Outcome::Held;
        }
        return Outcome::Failed;
    }

    // The code of the last write that was Held or Failed; a successful write resets it to
    // NO_ERROR, a cut one leaves it alone.
    DWORD Error() const { return m_error; }
    unsigned TimesHeld() const { return m_held; }
    const convert::RunCounts& Written() const { return m_written; }

private:
    const std::string& m_kml;
    convert::LiveTrack& m_track;
    Failures& m_failures;
    convert::RunCounts m_written;
    DWORD m_error = NO_ERROR;
    unsigned m_held = 0;
};

}  // namespace

// Runs in three stages: a loop that reads and rewrites the document until a stop, a failure or the
// log's end; after a stop, a reading of what the log still holds; then a last document if
// positions have come since the previous one. Returns 0 after an ordinary end, 1 after a failure
// or when gpsd goes away, and kInterruptedStatus when a second stop cut the ending short.
int Follow(const Options& options, ProgressLine& progress) {
    const FollowChoice& follow = options.follow;
    const std::string& log = options.logs.front();
    const std::string name = log == kStandardStream ? kStandardInputName : log;
    const std::string prefix = MessagePrefix(name);
    const std::string kml = KmlFileOf(options, log);
    const std::string kmlPrefix = MessagePrefix(kml);

    // Declared before `source` and so destroyed after it: the connection to gpsd writes its reason
    // here when it ends, long after OpenLog has returned.
    std::string gpsdWhy;
    bool serial = false;
    const std::unique_ptr<kernel::LiveLog> source = OpenLog(options, kml, prefix, gpsdWhy, serial);
    if (!source) {
        return 1;
    }
    // No other run may write the document, nor the network link, while the follow lasts.
    std::vector<std::unique_ptr<kernel::DocumentNameHold>> holds;
    // The second entry is null without a network link. The holds live in `holds` until the
    // function returns, whichever way it does.
    for (const std::string* held : {&kml, follow.networkLink ? &*follow.networkLink : nullptr}) {
        if (held != nullptr) {
            holds.push_back(kernel::HoldDocumentName(held->c_str()));
            if (!holds.back()) {
                Print(MessagePrefix(*held), SystemText(GetLastError()));
                return 1;
            }
        }
    }
    // Done before the first read, since the loops below end by asking for stops: an interrupt then
    // still leads to a last document.
    kernel::StopOnInterrupt();

    CString range(options.range.c_str());
    CString tilt(options.tilt.c_str());
    CString heading(options.heading.c_str());
    BoundViewTexts(range, tilt, heading);
    Failures failures;
    SentenceFieldTable fields;
    // The track counts into this through `run`. The code below compares counts.positions with
    // positionsWritten to learn whether the document is out of date.
    convert::RunCounts counts;
    const convert::ProgressReport noProgress;
    const convert::RunContext run{failures,
                                  fields,
                                  options.sentences,
                                  counts,
                                  name,
                                  {range.View(), tilt.View(), heading.View()},
                                  noProgress,
                                  options.document};
    convert::LiveTrack track(run);
    // A write is cut short by a stop beyond those it was started after.
    unsigned stopsBefore = 0;
    // Captured by reference, so raising stopsBefore later changes the check. While it is 0, the
    // first stop cuts a running write short (1 > 0). It is then raised to 1, and the last document
    // is cut only by a second stop (2 > 1).
    track.SetStopCheck([&stopsBefore] { return kernel::StopsRequested() > stopsBefore; });
    LineAssembler lines(track);
    DocumentWrites document(kml, track, failures);
    // Set by a failed write of the document or of the network link. It ends the loop, skips the
    // last document and makes the result 1.
    bool writeFailed = false;
    const auto sayFailure = [&](DWORD error) {
        progress.Erase();
        Print(kmlPrefix, SystemText(error));
        writeFailed = true;
    };

    progress.StartLog(name);
    const double refresh = follow.Refresh();
    double interval = refresh;
    double longestWrite = 0;
    // Grows past `refresh` only when a write was slow, which the closing notes then mention.
    double longestInterval = refresh;
    // Turns true at the first read that finds nothing new and stays so. Until then the loop writes
    // no document, so a long log is not written over and over while its existing part is read.
    bool caughtUp = false;
    bool changed = true;  // the first document is written even without a fix
    // Starts true when no link is wanted, which also keeps follow.networkLink from being used
    // while empty.
    bool linkWritten = !follow.networkLink;
    // Tells a source that ended by itself from a stop: there is nothing more to read from it.
    bool ended = false;
    DWORD positionsWritten = 0;
    const Clock::time_point started = Clock::now();
    // gpsd's own lines (VERSION, DEVICES) come at once; a receiver's sentences may never.
    bool saidSilence = !follow.gpsd;
    bool sawSentence = false;
    // The first document is due as soon as the log is caught up.
    Clock::time_point nextWrite = started;
    std::vector<char> buffer(kReadBytes);
    int status = 0;
    try {
        while (!writeFailed && !kernel::StopRequested()) {
            const Clock::time_point now = Clock::now();
            std::uint32_t wait = kPollMilliseconds;
            if (changed && caughtUp) {
                // A document due in 30 ms shortens the wait to 30, an overdue one to 0, and one
                // due in 2 s leaves it at 100. Without this, a read could sleep past the time of
                // the write.
                const double due = Seconds(nextWrite - now).count();
                wait = static_cast<std::uint32_t>(
                    std::clamp(due * 1000, 0.0, static_cast<double>(kPollMilliseconds)));
            }
            const kernel::LiveLog::Result read = source->Read(buffer.data(), kReadBytes, wait);
            using Event = kernel::LiveLog::Event;
            if (read.event == Event::Data) {
                // NMEA sentences begin with '$', so one such byte is enough to show that the
                // receiver is sending.
                sawSentence = sawSentence || std::find(buffer.data(), buffer.data() + read.bytes,
                                                       '$') != buffer.data() + read.bytes;
                lines.Add(buffer.data(), read.bytes);
                // Bytes that add no position do not make a document due. A change still waiting to
                // be written is kept.
                changed = changed || counts.positions != positionsWritten;
            } else if (read.event == Event::Nothing) {
                caughtUp = true;
            } else if (read.event == Event::Truncated || read.event == Event::Replaced ||
                       read.event == Event::Rewritten) {
                // The assembler starts afresh, so the start of a line from the old contents is not
                // joined to the new ones.
                lines.Restart();
                progress.Erase();
                Print(prefix, read.event == Event::Truncated
                                  ? "the log was truncated: reading it again from its start"
                              : read.event == Event::Replaced
                                  ? "the log was replaced: reading the new one from its start"
                                  : "the log was written again from its start: reading it "
                                    "again from there");
            } else if (read.event == Event::Folder) {
                progress.Erase();
                Print(prefix,
                      "the log's name now names a folder: waiting for a file of that "
                      "name again");
            } else {
                progress.Erase();
                if (follow.gpsd) {
                    Print(prefix, "gpsd went away: " + gpsdWhy);
                    // The loop is left, but the last document is still written from what had
                    // arrived.
                    status = 1;
                } else if (serial) {
                    const DWORD error = GetLastError();
                    Print(prefix, error == NO_ERROR ? std::string("the device went away")
                                                    : "the device went away: " + SystemText(error));
                }
                ended = true;
                break;
            }
            // saidSilence starts true without gpsd, so follow.gpsd is set whenever the message
            // below is built. It is given at most once.
            if (!saidSilence && !sawSentence &&
                Clock::now() - started >= std::chrono::seconds(kSilentGpsdSeconds)) {
                saidSilence = true;
                progress.Erase();
                Print(prefix, "connected to gpsd at " + follow.gpsd->host + ":" +
                                  follow.gpsd->port + "; no sentence yet");
            }
            // Held and CutShort leave `changed` set, so the same document is tried again when
            // nextWrite comes.
            if (caughtUp && changed && Clock::now() >= nextWrite) {
                const Clock::time_point start = Clock::now();
                const Outcome outcome = document.Write();
                const double took = Seconds(Clock::now() - start).count();
                if (outcome == Outcome::Failed) {
                    sayFailure(document.Error());
                } else if (outcome == Outcome::Written) {
                    positionsWritten = counts.positions;
                    changed = false;
                }
                // Writing takes at most half of the time.
                longestWrite = std::max(longestWrite, took);
                // With a refresh of 1 s and a write of 3 s the interval becomes 6 s. It counts
                // from the write's start, which leaves 3 s for reading. A quick write brings the
                // interval back to `refresh`.
                interval = std::max(refresh, 2 * took);
                longestInterval = std::max(longestInterval, interval);
                nextWrite = start + std::chrono::duration_cast<Clock::duration>(Seconds(interval));
                // The link waits for the first document to be in place, so that it names a file
                // that can be read. It is tried once: a failure ends the follow.
                if (!linkWritten && outcome == Outcome::Written) {
                    linkWritten = true;
                    if (!WriteWhole(
                            *follow.networkLink,
                            NetworkLinkDocument(*follow.networkLink, kml, refresh, follow.flyTo))) {
                        progress.Erase();
                        Print(MessagePrefix(*follow.networkLink), SystemText(GetLastError()));
                        writeFailed = true;
                    }
                }
            }
            if (!sawSentence && follow.gpsd) {
                progress.UpdateStatus("connected to gpsd, waiting for its first sentence");
            } else {
                progress.UpdateFollow(track.FixCount(), track.LastTime());
            }
        }
        // What the log holds at a stop goes into the last document: a file up to the size it
        // had then, however long that takes, a stream as far as it gives at once (it may never
        // pause). A second stop ends the reading there.
        bool interrupted = false;
        if (!writeFailed && !ended && kernel::StopRequested()) {
            // The stop that ended the loop no longer counts against the reading and writing that
            // follow; only a further one does.
            stopsBefore = kernel::StopsRequested();
            // Asked for once, so a file that keeps growing is read up to this size and not chased.
            // Without a number, the one-second limit applies instead.
            std::optional<std::uint64_t> left = source->BytesLeft();
            const Clock::time_point streamEnd = Clock::now() + std::chrono::seconds(1);
            for (;;) {
                if (kernel::StopsRequested() > stopsBefore) {
                    interrupted = true;
                    break;
                }
                // With 150,000 bytes left the reads ask for 65,536, 65,536 and 18,928, and then
                // `want` is 0 and the reading is over.
                const std::uint32_t want =
                    left ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*left, kReadBytes))
                         : kReadBytes;
                if (want == 0 || (!left && Clock::now() >= streamEnd)) {
                    break;
                }
                // A wait of 0 takes only what is there now. Any event but Data, Nothing included,
                // ends the reading.
                const kernel::LiveLog::Result read = source->Read(buffer.data(), want, 0);
                if (read.event != kernel::LiveLog::Event::Data) {
                    break;
                }
                lines.Add(buffer.data(), read.bytes);
                if (left) {
                    *left -= read.bytes;
                    progress.UpdateStatus("stopping: reading the rest of the log, " +
                                          BytesText(*left) + " to go");
                }
            }
        }
        if (!writeFailed) {
            // Taken before anything else happens to the source, for the message below; where the
            // source cannot tell, that message says "the rest".
            const std::optional<std::uint64_t> unread =
                interrupted ? source->BytesLeft() : std::nullopt;
            // Stopped again while reading: what was read is written, unless another stop comes.
            stopsBefore = std::max(stopsBefore, kernel::StopsRequested());
            // Comes after the last read and before the count is compared, so that whatever the
            // assembler still holds is dealt with first.
            lines.Finish();
            // When no last document is needed, this counts as success in the tests below.
            Outcome outcome = Outcome::Written;
            // The reading after a stop does not update `changed`, so the count is compared again
            // here.
            if (changed || counts.positions != positionsWritten) {
                progress.UpdateStatus("writing the last document");
                // A reader that holds the document is waited for, a while.
                const Clock::time_point giveUp =
                    Clock::now() + std::chrono::seconds(kLastWriteSeconds);
                // Tries at least once. Only Held is tried again, every 200 ms, until ten seconds
                // have passed or another stop comes.
                for (;;) {
                    outcome = document.Write();
                    if (outcome != Outcome::Held || Clock::now() >= giveUp ||
                        kernel::StopsRequested() > stopsBefore) {
                        break;
                    }
                    kernel::WaitUnlessStopped(kHeldRetryMilliseconds);
                }
            }
            // Held counts as a failure here, because no later refresh will try again.
            if (outcome == Outcome::Failed || outcome == Outcome::Held) {
                sayFailure(document.Error());
            }
            if (outcome == Outcome::CutShort) {
                // A cut write gives the same exit status as a cut reading, with a message of its
                // own.
                interrupted = true;
            }
            if (interrupted) {
                progress.Erase();
                Print(prefix,
                      outcome == Outcome::CutShort
                          ? std::string("stopped again while the last document was written: the "
                                        "one before it stays")
                          : "stopped again before the log's end: " +
                                (unread ? BytesText(*unread) + " of it" : std::string("the rest")) +
                                " not read into the document");
                // A document that could not be written outweighs the second stop, so the result is
                // then 1.
                status = writeFailed ? 1 : kInterruptedStatus;
            }
        }
    } catch (const CMemoryException&) {
        // Memory may run out while reading or writing. No last document is tried, and one that was
        // committed earlier stays in place.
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
    // Stopped twice, the user asked for no more than the stop's own word.
    if (!options.quiet && status != kInterruptedStatus) {
        // The notes come from the last committed document's counts, not from `counts`, which may
        // include positions that never reached a file.
        for (const std::string& note : RunNotes(document.Written())) {
            Print(prefix, note);
        }
        // True once a write has taken more than half of the refresh.
        if (longestInterval > refresh) {
            const auto [longest, given] = SecondsTexts(longestInterval, refresh);
            char took[32];
            // Gives the write's time as many decimals as `longest` has. A write of 1.23 s with a
            // refresh of 1 s makes 2.46 s, shown as "2.5" against "1.0"; 3 - 1 - 1 is one decimal,
            // so the time reads "1.2".
            std::snprintf(took, sizeof took, "%.*f",
                          static_cast<int>(longest.size() - longest.find('.') - 1), longestWrite);
            Print(prefix, "writing the document took up to " + std::string(took) +
                              " s, so it was written as seldom as every " + longest +
                              " s, not every " + given + " s");
        }
        if (document.TimesHeld() != 0) {
            Print(prefix, "another program held the document " +
                              std::to_string(document.TimesHeld()) +
                              (document.TimesHeld() == 1 ? " time" : " times") +
                              ": it was written again at the next refresh");
        }
    }
    return status;
}

}  // namespace cli
