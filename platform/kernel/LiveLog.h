#pragma once
// A log read as it grows, for a follow: a file followed by its name, as `tail -F` follows it; a
// stream (a serial device, a pipe); or a connection to gpsd. Failures set the thread's last
// error, as the file calls do.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kernel {

class LiveLog {
public:
    enum class Event {
        Data,       // bytes were read
        Nothing,    // none came in the time given
        Truncated,  // the file became shorter than what was read: read again from its start
        Replaced,   // another file took its name (rotated): read from that one's start
        Rewritten,  // the bytes before where it was read changed: read again from its start
        Folder,     // a folder took its name: said once, then waited on like a missing file
        Ended       // the stream ended: a device went away, a writer or a server closed it
    };
    struct Result {
        Event event = Event::Nothing;
        std::uint32_t bytes = 0;
    };

    virtual ~LiveLog() = default;
    // Waits at most `milliseconds` for bytes, and reads up to `capacity` of them.
    virtual Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) = 0;
    // How many bytes of a file lie beyond what was read; nothing for a stream.
    virtual std::optional<std::uint64_t> BytesLeft() { return std::nullopt; }
};

// What a log's name is to a follow.
enum class LiveKind { File, Stream, Serial };
// Nothing, with the last error set, when the name names nothing there is.
std::optional<LiveKind> KindOfLog(const char* path);

// Each null with the last error set when it cannot be opened. A serial device is put in raw
// mode at `baud` bits a second (0 keeps its speed); false `serial` reads a stream as it is.
std::unique_ptr<LiveLog> FollowFile(const char* path);
std::unique_ptr<LiveLog> OpenStream(const char* path, bool serial, std::uint32_t baud);
// Standard input, read as a stream.
std::unique_ptr<LiveLog> StandardInputStream();
// Connects to gpsd and asks it for its receivers' NMEA sentences; null with the reason in
// `why` when it cannot. Its Ended gives the reason in `why` too.
std::unique_ptr<LiveLog> ConnectGpsd(const std::string& host, const std::string& port,
                                     std::string& why);

// Whether `baud` is a line speed that serial devices take.
bool IsLineSpeed(std::uint32_t baud);

// From now on Ctrl+C, Ctrl+Break, closing the console, SIGINT, SIGTERM and SIGHUP do not end
// the process: they are only counted, and a wait in Read ends early.
void StopOnInterrupt();
// How many stops were asked for so far.
unsigned StopsRequested();
inline bool StopRequested() {
    return StopsRequested() != 0;
}
// Waits `milliseconds`, or less when another stop comes meanwhile.
void WaitUnlessStopped(std::uint32_t milliseconds);

}  // namespace kernel
