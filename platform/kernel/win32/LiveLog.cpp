// A follow's logs over Win32: a file polled for growth, opened so that its writer may go on
// writing, renaming and deleting it; a serial port with its line set; a pipe; gpsd over Winsock.

#include "platform/kernel/LiveLog.h"

// Winsock's headers come before <windows.h>, which would bring in the old Winsock's.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string_view>

#include "platform/kernel/LogTail.h"
#include "platform/kernel/win32/Kernel32.h"

namespace kernel {

namespace {

// Atomic because the system runs a console handler on a thread of its own while the follow reads
// the count.
std::atomic<unsigned> stopsRequested{0};

// Set by a console control, so that a wait ends at once.
HANDLE StopEvent() {
    // A manual-reset event, not signalled at first. Nothing here resets it, so after the first
    // stop each later Wait returns at once.
    static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// Raises the count before it sets the event, so a thread that the event wakes already sees the new
// stop.
BOOL WINAPI RequestStop(DWORD event) {
    ++stopsRequested;
    ::SetEvent(StopEvent());
    // The system ends the process when a close handler returns: the follow's last document is
    // written meanwhile, and the end of main ends the process before the system's time is up.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        ::Sleep(10000);
    }
    // TRUE marks the control as handled; otherwise the system would go on to the next handler, and
    // the default one ends the process.
    return TRUE;
}

void Wait(std::uint32_t milliseconds) {
    ::WaitForSingleObject(StopEvent(), milliseconds);
}

// Owns one handle, with INVALID_HANDLE_VALUE standing for none. It cannot be copied, as two owners
// would close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Reset(); }
    HANDLE Get() const { return m_handle; }
    // Closes the handle held so far before it takes over the new one, so the argument must not be
    // the handle already held.
    void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (m_handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(m_handle);
        }
        m_handle = handle;
    }

private:
    HANDLE m_handle;
};

constexpr DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenShared(const char* path) {
    return win32::OpenByName(path, GENERIC_READ, kShareEverything, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL);
}

// Keeps three things in step: the file's own position, m_offset, and m_tail with the last bytes
// before that offset. Whatever moves one must move the others, or the tail check compares the
// wrong bytes.
class FollowedFile final : public LiveLog {
public:
    FollowedFile(std::string path, HANDLE file, const win32::FileIdentity& identity)
        : m_path(std::move(path)), m_file(file), m_identity(identity) {}

    // Data comes first: only when a read brings nothing is the name looked at, for a folder,
    // another file or a shorter one, and only when none of these is reported does it wait. A file
    // renamed away is thus read to its end before its successor is opened.
    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        // Once the end was reached, the log may have been written again meanwhile, from its
        // start and past where it was read: the bytes before that offset tell.
        if (m_atEnd && !TailIsThere()) {
            Restart();
            return {Event::Rewritten, 0};
        }
        // Reads at the handle's own position, which equals m_offset here. Success with 0 bytes is
        // the end of the file for now, not a failure.
        DWORD got = 0;
        if (::ReadFile(m_file.Get(), buffer, capacity, &got, nullptr) && got > 0) {
            m_offset += got;
            m_tail.Append(buffer, got);
            m_atEnd = false;
            return {Event::Data, got};
        }
        // Makes the next call check the tail before it reads. While data keeps coming the check is
        // skipped.
        m_atEnd = true;
        win32::FileIdentity named;
        LARGE_INTEGER size{};
        const DWORD attributes = ::GetFileAttributesA(m_path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // The folder is reported once; later calls fall through to the wait, so the caller is
            // not told again at each poll.
            const bool said = m_folder;
            m_folder = true;
            if (!said) {
                return {Event::Folder, 0};
            }
        } else if (win32::IdentityOf(m_path.c_str(), named) && !named.SameFileAs(m_identity)) {
            // If the new file cannot be opened, the old handle and identity stay, and the next
            // call that finds the end tries again.
            const HANDLE file = OpenShared(m_path.c_str());
            if (file != INVALID_HANDLE_VALUE) {
                m_file.Reset(file);
                // Taken from the open handle, not copied from `named`: the name may have passed to
                // yet another file between the look and the open.
                win32::IdentityOf(file, m_identity);
                m_folder = false;
                m_offset = 0;
                // m_atEnd stays true, which does no harm: with an empty tail TailIsThere has
                // nothing to compare and answers true.
                m_tail.Clear();
                return {Event::Replaced, 0};
            }
        } else if (::GetFileSizeEx(m_file.Get(), &size) &&
                   static_cast<std::uint64_t>(size.QuadPart) < m_offset) {
            // Read up to 5000 and now 1200 bytes long, the log is truncated and is read again from
            // 0. Had it grown to 6000 meanwhile, its size would tell nothing, and the tail check
            // would report Rewritten instead.
            Restart();
            return {Event::Truncated, 0};
        }
        Wait(milliseconds);
        return {Event::Nothing, 0};
    }

    // Measures the file held open, not the one that now has its name. A file shorter than the
    // offset gives 0, as the unsigned subtraction would wrap to a huge number.
    std::optional<std::uint64_t> BytesLeft() override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(m_file.Get(), &size)) {
            return std::nullopt;
        }
        const auto total = static_cast<std::uint64_t>(size.QuadPart);
        return total > m_offset ? total - m_offset : 0;
    }

private:
    // Reads the bytes before the offset again, which leaves the file's position at it.
    bool TailIsThere() {
        if (m_tail.Size() == 0) {
            return true;
        }
        char now[LogTail::kBytes];
        // Cannot go below 0, as offset and tail grow by the same bytes and are cleared together.
        // With an offset of 5000 and a tail of 64 bytes, the read starts at 4936.
        const std::uint64_t from = m_offset - m_tail.Size();
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD got = 0;
        const bool read =
            ::ReadFile(m_file.Get(), now, static_cast<DWORD>(m_tail.Size()), &got, &at) != FALSE;
        // A read with an OVERLAPPED offset moves the position of a synchronous handle too. It is
        // put back even after a failed or short read, or the next read would start in the wrong
        // place.
        LARGE_INTEGER offset{};
        offset.QuadPart = static_cast<LONGLONG>(m_offset);
        ::SetFilePointerEx(m_file.Get(), offset, nullptr, FILE_BEGIN);
        // A shorter file is a truncation, which the end's look says.
        return !read || got < m_tail.Size() || m_tail.Matches(std::string_view(now, got));
    }

    // For the same handle with new contents; a replaced file needs no seek, since its new handle
    // starts at 0.
    void Restart() {
        LARGE_INTEGER start{};
        ::SetFilePointerEx(m_file.Get(), start, nullptr, FILE_BEGIN);
        m_offset = 0;
        m_tail.Clear();
        m_atEnd = false;
    }

    std::string m_path;
    Handle m_file;
    win32::FileIdentity m_identity;
    std::uint64_t m_offset = 0;
    LogTail m_tail;
    bool m_atEnd = false;
    bool m_folder = false;  // its name names a folder, which was said
};

class SerialPort final : public LiveLog {
public:
    explicit SerialPort(HANDLE port) : m_port(port) {}

    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        // Back with what has come as soon as a byte has, or after the time given.
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        // The two MAXDWORD values have this meaning only with a constant above 0, so a wait of 0
        // becomes 1 millisecond.
        timeouts.ReadTotalTimeoutConstant = milliseconds == 0 ? 1 : milliseconds;
        DWORD got = 0;
        // The timeouts are set at each call because the wait may differ each time. A port that
        // refuses them or the read, such as an adapter pulled out, ends the log.
        if (!::SetCommTimeouts(m_port.Get(), &timeouts) ||
            !::ReadFile(m_port.Get(), buffer, capacity, &got, nullptr)) {
            return {Event::Ended, 0};
        }
        // A successful read of 0 bytes is the timeout running out, not the end of the port.
        return got > 0 ? Result{Event::Data, got} : Result{Event::Nothing, 0};
    }

private:
    Handle m_port;
};

class PipeStream final : public LiveLog {
public:
    PipeStream(HANDLE pipe, bool owned) : m_pipe(pipe), m_owned(owned) {}
    ~PipeStream() override {
        // Standard input belongs to the process, so its handle is dropped here without being
        // closed.
        if (!m_owned) {
            m_pipe = INVALID_HANDLE_VALUE;
        }
        if (m_pipe != INVALID_HANDLE_VALUE) {
            ::CloseHandle(m_pipe);
        }
    }
    PipeStream(const PipeStream&) = delete;
    PipeStream& operator=(const PipeStream&) = delete;

    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        // A read of an empty pipe would block past the time given, so the pipe is peeked at first.
        // Input redirected from a file cannot be peeked and goes straight to the read, where 0
        // bytes mean its end.
        const bool pipe = ::GetFileType(m_pipe) == FILE_TYPE_PIPE;
        DWORD available = 0;
        if (pipe && ::PeekNamedPipe(m_pipe, nullptr, 0, nullptr, &available, nullptr) &&
            available == 0) {
            Wait(milliseconds);
            return {Event::Nothing, 0};
        }
        DWORD got = 0;
        if (!::ReadFile(m_pipe, buffer, capacity, &got, nullptr) || got == 0) {
            // The writer closing its end is how a pipe normally finishes, so it leaves no error
            // behind; other errors stay for the caller to read.
            if (::GetLastError() == ERROR_BROKEN_PIPE) {
                ::SetLastError(NO_ERROR);
            }
            return {Event::Ended, 0};
        }
        return {Event::Data, got};
    }

private:
    HANDLE m_pipe;
    bool m_owned;
};

class GpsdConnection final : public LiveLog {
public:
    // Keeps a reference to the caller's string, which must outlive the connection: Read writes the
    // reason for the end into it.
    GpsdConnection(SOCKET socket, std::string& why) : m_socket(socket), m_why(why) {}
    ~GpsdConnection() override { ::closesocket(m_socket); }
    GpsdConnection(const GpsdConnection&) = delete;
    GpsdConnection& operator=(const GpsdConnection&) = delete;

    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        // In short waits, so that a console control is seen soon.
        const std::uint32_t wait = milliseconds < 50 ? milliseconds : 50;
        // Built anew at each call, since select overwrites the set with its result.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        // The second field is in microseconds: 50 milliseconds give 50000. A longer wait asked for
        // still comes back as Nothing after 50 milliseconds.
        timeval timeout{0, static_cast<long>(wait) * 1000};
        if (::select(0, &readable, nullptr, nullptr, &timeout) == 0) {
            return {Event::Nothing, 0};
        }
        const int got = ::recv(m_socket, buffer, static_cast<int>(capacity), 0);
        if (got > 0) {
            return {Event::Data, static_cast<std::uint32_t>(got)};
        }
        // 0 from recv is an orderly close by the other side; a negative result is an error.
        m_why = got == 0 ? "it closed the connection"
                         : "the connection failed (Winsock error " +
                               std::to_string(::WSAGetLastError()) + ")";
        return {Event::Ended, 0};
    }

private:
    SOCKET m_socket;
    std::string& m_why;
};

// COM1 to COM9 by name, any port by \\.\COMn.
bool IsSerialName(std::string_view name) {
    if (name.starts_with("\\\\.\\")) {
        name.remove_prefix(4);
    }
    // More than three characters means at least one digit, and lets the comparison read three
    // safely. "com12" passes; "COM" and "COM1.log" do not.
    return name.size() > 3 &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.data(), 3, "COM", 3) ==
               CSTR_EQUAL &&
           name.find_first_not_of("0123456789", 3) == std::string_view::npos;
}

}  // namespace

// 0 is not a line speed here, although OpenStream accepts it to mean the port's present speed.
bool IsLineSpeed(std::uint32_t baud) {
    switch (baud) {
        case 1200:
        case 2400:
        case 4800:
        case 9600:
        case 19200:
        case 38400:
        case 57600:
        case 115200:
        case 230400:
        case 460800:
        case 921600:
            return true;
        default:
            return false;
    }
}

// Ports and pipes are told by the form of the name alone, without being opened; only another name
// must exist. The path must not be null.
std::optional<LiveKind> KindOfLog(const char* path) {
    const std::string_view name(path);
    if (IsSerialName(name)) {
        return LiveKind::Serial;
    }
    if (name.starts_with("\\\\.\\pipe\\")) {
        return LiveKind::Stream;
    }
    if (!win32::Exists(path)) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    return LiveKind::File;
}

// Null when the file cannot be opened, with the last error from the open. The log returned owns
// the handle.
std::unique_ptr<LiveLog> FollowFile(const char* path) {
    const HANDLE file = OpenShared(path);
    win32::FileIdentity identity;
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    win32::IdentityOf(file, identity);
    return std::make_unique<FollowedFile>(path, file, identity);
}

std::unique_ptr<LiveLog> OpenStream(const char* path, bool serial, std::uint32_t baud) {
    std::string name(path);
    if (serial && !name.starts_with("\\\\.\\")) {
        // Without this prefix Win32 knows only COM1 to COM9 as ports; COM12 has to be opened as
        // \\.\COM12.
        name = "\\\\.\\" + name;
    }
    // A serial port must be opened without sharing, or the open fails.
    const HANDLE file = win32::OpenByName(name.c_str(), GENERIC_READ, serial ? 0 : kShareEverything,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (!serial) {
        return std::make_unique<PipeStream>(file, true);
    }
    // 8 data bits, no parity, one stop bit, no flow control: what NMEA receivers send.
    DCB line{};
    // The structure's size has to be filled in before the call. GetCommState then gives the
    // present settings, so fields not set below keep their values.
    line.DCBlength = sizeof line;
    if (!::GetCommState(file, &line)) {
        ::CloseHandle(file);
        return nullptr;
    }
    // 0 leaves the speed the port is set to.
    if (baud != 0) {
        line.BaudRate = baud;
    }
    // Windows supports only binary mode, so this must be TRUE.
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fInX = FALSE;
    line.fOutX = FALSE;
    // Were it TRUE, one line error would stop all further reads until ClearCommError, which
    // nothing here calls.
    line.fAbortOnError = FALSE;
    if (!::SetCommState(file, &line)) {
        ::CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<SerialPort>(file);
}

std::unique_ptr<LiveLog> StandardInputStream() {
    return std::make_unique<PipeStream>(::GetStdHandle(STD_INPUT_HANDLE), false);
}

// Gives null with the reason in `why`. On success `why` may still hold the failure of an address
// tried earlier, so it counts only with a null result or once the connection has ended.
std::unique_ptr<LiveLog> ConnectGpsd(const std::string& host, const std::string& port,
                                     std::string& why) {
    WSADATA data{};
    if (const int failed = ::WSAStartup(MAKEWORD(2, 2), &data); failed != 0) {
        why = "Winsock cannot be started (error " + std::to_string(failed) + ")";
        return nullptr;
    }
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are wanted.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
        why = "no such host (Winsock error " + std::to_string(::WSAGetLastError()) + ")";
        return nullptr;
    }
    SOCKET socket = INVALID_SOCKET;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        socket = ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (socket != INVALID_SOCKET &&
            ::connect(socket, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) {
            break;
        }
        // Read before closesocket, which may change the error.
        const int error = ::WSAGetLastError();
        why = error == WSAECONNREFUSED ? "Connection refused"
                                       : "Winsock error " + std::to_string(error);
        if (socket != INVALID_SOCKET) {
            ::closesocket(socket);
            socket = INVALID_SOCKET;
        }
    }
    ::freeaddrinfo(found);
    if (socket == INVALID_SOCKET) {
        return nullptr;
    }
    // gpsd takes a command up to its ";".
    constexpr std::string_view kWatch = "?WATCH={\"enable\":true,\"nmea\":true};\n";
    // Without the whole command gpsd would send no NMEA, so a partial send counts as a failure.
    if (::send(socket, kWatch.data(), static_cast<int>(kWatch.size()), 0) !=
        static_cast<int>(kWatch.size())) {
        why = "Winsock error " + std::to_string(::WSAGetLastError());
        ::closesocket(socket);
        return nullptr;
    }
    return std::make_unique<GpsdConnection>(socket, why);
}

void StopOnInterrupt() {
    // Creates the event before the handler is registered, so that the handler finds it ready.
    StopEvent();
    ::SetConsoleCtrlHandler(RequestStop, TRUE);
}

void WaitUnlessStopped(std::uint32_t milliseconds) {
    // The stop event stays set after the first stop: the count tells a new one.
    const unsigned before = stopsRequested;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds.
    const DWORD start = ::GetTickCount();
    while (stopsRequested == before && ::GetTickCount() - start < milliseconds) {
        ::Sleep(10);
    }
}

// The total since the program started, never set back; a caller sees a new stop by comparing it
// with an earlier value.
unsigned StopsRequested() {
    return stopsRequested;
}

}  // namespace kernel
