// A follow's logs over POSIX: a file polled for growth, a stream waited for with poll, gpsd over
// a TCP socket.

#include "platform/kernel/LiveLog.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "platform/kernel/LogTail.h"
#include "platform/kernel/posix/ErrnoMapping.h"

namespace kernel {

namespace {

volatile std::sig_atomic_t stopsRequested = 0;

void RequestStop(int) {
    // A count that a handler can keep: stops come seconds apart, not in thousands.
    if (stopsRequested < 1000) {
        stopsRequested = stopsRequested + 1;
    }
}

// Sleeps, or waits on `fd`, for at most `milliseconds`, ending early at a stop signal.
int Wait(int fd, std::uint32_t milliseconds) {
    pollfd wanted{fd, POLLIN, 0};
    return poll(fd >= 0 ? &wanted : nullptr, fd >= 0 ? 1 : 0, static_cast<int>(milliseconds));
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }
    int Get() const { return m_fd; }
    void Release() { m_fd = -1; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

class FollowedFile final : public LiveLog {
public:
    FollowedFile(std::string path, int fd, const struct stat& status)
        : m_path(std::move(path)), m_fd(fd), m_device(status.st_dev), m_inode(status.st_ino) {}

    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        // Once the end was reached, the log may have been written again meanwhile, from its
        // start and past where it was read: the bytes before that offset tell.
        if (m_atEnd && !TailIsThere()) {
            Restart();
            return {Event::Rewritten, 0};
        }
        const ssize_t got = read(m_fd.Get(), buffer, capacity);
        if (got > 0) {
            m_offset += got;
            m_tail.Append(buffer, static_cast<std::size_t>(got));
            m_atEnd = false;
            return {Event::Data, static_cast<std::uint32_t>(got)};
        }
        m_atEnd = true;
        // At the end: the file under the name now, and its size, say what became of the log.
        struct stat named {};
        struct stat open {};
        if (stat(m_path.c_str(), &named) == 0 && S_ISDIR(named.st_mode)) {
            const bool said = m_folder;
            m_folder = true;
            if (!said) {
                return {Event::Folder, 0};
            }
        } else if (stat(m_path.c_str(), &named) == 0 &&
                   (named.st_dev != m_device || named.st_ino != m_inode)) {
            const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                m_fd.Reset(fd);
                fstat(fd, &named);
                m_device = named.st_dev;
                m_inode = named.st_ino;
                m_folder = false;
                m_offset = 0;
                m_tail.Clear();
                return {Event::Replaced, 0};
            }
        } else if (fstat(m_fd.Get(), &open) == 0 && open.st_size < m_offset) {
            Restart();
            return {Event::Truncated, 0};
        }
        Wait(-1, milliseconds);
        return {Event::Nothing, 0};
    }

    std::optional<std::uint64_t> BytesLeft() override {
        struct stat open {};
        if (fstat(m_fd.Get(), &open) != 0) {
            return std::nullopt;
        }
        return open.st_size > m_offset ? static_cast<std::uint64_t>(open.st_size - m_offset) : 0;
    }

private:
    bool TailIsThere() {
        if (m_tail.Size() == 0) {
            return true;
        }
        char now[LogTail::kBytes];
        const off_t from = m_offset - static_cast<off_t>(m_tail.Size());
        const ssize_t got = pread(m_fd.Get(), now, m_tail.Size(), from);
        // A shorter file is a truncation, which the end's look says.
        return got < static_cast<ssize_t>(m_tail.Size()) ||
               m_tail.Matches(std::string_view(now, static_cast<std::size_t>(got)));
    }

    void Restart() {
        lseek(m_fd.Get(), 0, SEEK_SET);
        m_offset = 0;
        m_tail.Clear();
        m_atEnd = false;
    }

    std::string m_path;
    Descriptor m_fd;
    dev_t m_device;
    ino_t m_inode;
    off_t m_offset = 0;
    LogTail m_tail;
    bool m_atEnd = false;
    bool m_folder = false;  // its name names a folder, which was said
};

class Stream final : public LiveLog {
public:
    explicit Stream(int fd, bool owned = true) : m_fd(fd), m_owned(owned) {}
    ~Stream() override {
        if (!m_owned) {
            m_fd.Release();  // standard input stays open
        }
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        if (Wait(m_fd.Get(), milliseconds) <= 0) {
            return {Event::Nothing, 0};
        }
        const ssize_t got = read(m_fd.Get(), buffer, capacity);
        if (got > 0) {
            return {Event::Data, static_cast<std::uint32_t>(got)};
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return {Event::Nothing, 0};
        }
        // An unplugged device reads EIO; a closed writer reads an end.
        SetLastErrorFromErrno(got < 0 ? errno : 0);
        return {Event::Ended, 0};
    }

protected:
    Descriptor m_fd;
    bool m_owned;
};

class GpsdConnection final : public LiveLog {
public:
    GpsdConnection(int fd, std::string& why) : m_fd(fd), m_why(why) {}

    Result Read(char* buffer, std::uint32_t capacity, std::uint32_t milliseconds) override {
        if (Wait(m_fd.Get(), milliseconds) <= 0) {
            return {Event::Nothing, 0};
        }
        const ssize_t got = recv(m_fd.Get(), buffer, capacity, 0);
        if (got > 0) {
            return {Event::Data, static_cast<std::uint32_t>(got)};
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return {Event::Nothing, 0};
        }
        m_why = got < 0 ? std::strerror(errno) : "it closed the connection";
        return {Event::Ended, 0};
    }

private:
    Descriptor m_fd;
    std::string& m_why;
};

speed_t SpeedOf(std::uint32_t baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return B0;
    }
}

// Raw 8-bit input at the speed asked for: no echo, no line editing, no translation of line
// ends, no signals from the line; the modem's lines ignored.
bool MakeRaw(int fd, std::uint32_t baud) {
    termios mode{};
    if (tcgetattr(fd, &mode) != 0) {
        return errno == ENOTTY;  // a device that is no terminal is read as it is
    }
    cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    if (baud != 0 &&
        (cfsetispeed(&mode, SpeedOf(baud)) != 0 || cfsetospeed(&mode, SpeedOf(baud)) != 0)) {
        return false;
    }
    return tcsetattr(fd, TCSANOW, &mode) == 0;
}

}  // namespace

bool IsLineSpeed(std::uint32_t baud) {
    return SpeedOf(baud) != B0;
}

std::optional<LiveKind> KindOfLog(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) {
        SetLastErrorFromErrno(errno, path);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        // As the open of a folder for reading fails on Windows.
        SetLastErrorFromErrno(EISDIR, path);
        return std::nullopt;
    }
    if (S_ISCHR(status.st_mode)) {
        return LiveKind::Serial;
    }
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) ? LiveKind::Stream : LiveKind::File;
}

std::unique_ptr<LiveLog> FollowFile(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        SetLastErrorFromErrno(errno, path);
        if (fd >= 0) {
            close(fd);
        }
        return nullptr;
    }
    return std::make_unique<FollowedFile>(path, fd, status);
}

std::unique_ptr<LiveLog> OpenStream(const char* path, bool serial, std::uint32_t baud) {
    // Not waiting for a modem's carrier; the reads wait in poll.
    const int fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC | (serial ? O_NONBLOCK : 0));
    if (fd < 0) {
        SetLastErrorFromErrno(errno, path);
        return nullptr;
    }
    if (serial && !MakeRaw(fd, baud)) {
        SetLastErrorFromErrno(errno, path);
        close(fd);
        return nullptr;
    }
    return std::make_unique<Stream>(fd);
}

std::unique_ptr<LiveLog> StandardInputStream() {
    return std::make_unique<Stream>(STDIN_FILENO, false);
}

std::unique_ptr<LiveLog> ConnectGpsd(const std::string& host, const std::string& port,
                                     std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int failed = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failed != 0) {
        why = gai_strerror(failed);
        return nullptr;
    }
    int fd = -1;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd >= 0 && connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            break;
        }
        why = std::strerror(errno);
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        return nullptr;
    }
    // gpsd takes a command up to its ";".
    constexpr std::string_view kWatch = "?WATCH={\"enable\":true,\"nmea\":true};\n";
    if (send(fd, kWatch.data(), kWatch.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(kWatch.size())) {
        why = std::strerror(errno);
        close(fd);
        return nullptr;
    }
    return std::make_unique<GpsdConnection>(fd, why);
}

void StopOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in poll ends at once.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void WaitUnlessStopped(std::uint32_t milliseconds) {
    Wait(-1, milliseconds);  // a signal ends the wait
}

unsigned StopsRequested() {
    return static_cast<unsigned>(stopsRequested);
}

}  // namespace kernel
