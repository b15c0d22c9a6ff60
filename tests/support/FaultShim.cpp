// Injected failures for the document-file tests, loaded with LD_PRELOAD into ostrel-convert.
// Each variable names an errno value that the call then gives on a regular file:
//   OSTREL_FAIL_CLOSE  close() of a file open for writing (the descriptor is closed all the same)
//   OSTREL_FAIL_FSYNC  fsync() of a file open for writing
//   OSTREL_FAIL_READ   read() of a file open for reading only
// OSTREL_SKIP_FSYNC=1 makes fsync() return at once, for bench/flush-cost to measure the flush.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int Injected(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : 0;
}

// True when `fd` is a regular file opened for writing (`writing`) or for reading only.
bool RegularFileOpenFor(int fd, bool writing) {
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return writing ? (flags & O_ACCMODE) != O_RDONLY : (flags & O_ACCMODE) == O_RDONLY;
}

}  // namespace

extern "C" {

int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    const int error = Injected("OSTREL_FAIL_CLOSE");
    const bool fails = error != 0 && RegularFileOpenFor(fd, true);
    const int result = real(fd);
    if (fails) {
        errno = error;
        return -1;
    }
    return result;
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    if (Injected("OSTREL_SKIP_FSYNC") != 0) {
        return 0;
    }
    const int error = Injected("OSTREL_FAIL_FSYNC");
    if (error != 0 && RegularFileOpenFor(fd, true)) {
        errno = error;
        return -1;
    }
    return real(fd);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    const int error = Injected("OSTREL_FAIL_READ");
    if (error != 0 && RegularFileOpenFor(fd, false)) {
        errno = error;
        return -1;
    }
    return real(fd, buffer, size);
}

}  // extern "C"
