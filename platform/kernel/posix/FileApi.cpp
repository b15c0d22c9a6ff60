#include "platform/kernel/FileApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/kernel/TransferRules.h"
#include "platform/kernel/posix/ErrnoMapping.h"
#include "platform/kernel/posix/OpenByName.h"
#include "platform/kernel/posix/OpenFileTable.h"
#include "platform/kernel/posix/ShareLocks.h"
#include "platform/kernel/posix/WaitForStream.h"
#include "platform/kernel/posix/WriteBehindFile.h"

namespace {

int OpenFlags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC | O_NOCTTY;
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
        case CREATE_NEW:
            flags |= O_CREAT | O_EXCL;
            break;
        case CREATE_ALWAYS:
        case OPEN_ALWAYS:
            flags |= O_CREAT;
            break;
        default:
            break;
    }
    return flags;
}

bool EmptiesTheFile(DWORD disposition) {
    return disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
}

HANDLE FailWith(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE FailWithErrno(int fd, int errnoValue, const char* path) {
    if (fd >= 0) {
        close(fd);
    }
    kernel::SetLastErrorFromErrno(errnoValue, path);
    return INVALID_HANDLE_VALUE;
}

// A handle's own size query or read sees every byte it has written.
bool FlushWrittenBehind(const kernel::OpenFile& file) {
    const DWORD error = file.writeBehind ? file.writeBehind->Flush() : NO_ERROR;
    if (error != NO_ERROR) {
        SetLastError(error);
    }
    return error == NO_ERROR;
}

// The second descriptor that holds a write-only handle's share locks, if it has one.
void CloseLockCopy(int fd, int lockFd) {
    if (lockFd >= 0 && lockFd != fd) {
        close(lockFd);
    }
}

bool Reads(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

}  // namespace

namespace kernel {

HANDLE OpenByName(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                  const OpenOptions& options) {
    if (lpFileName == nullptr || dwCreationDisposition < CREATE_NEW ||
        dwCreationDisposition > TRUNCATE_EXISTING) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    if (*lpFileName == '\0') {
        return FailWith(ERROR_PATH_NOT_FOUND);
    }

    auto& table = kernel::OpenFileTable::Instance();
    // Sharing is checked and the file emptied under one lock: no other open of this process can
    // come between the check and the truncation.
    std::lock_guard openLock(table.OpenLock());

    struct stat before {};
    const bool existed = stat(lpFileName, &before) == 0;
    const int fd = open(
        lpFileName, OpenFlags(dwDesiredAccess, dwCreationDisposition) | options.extraFlags, 0666);
    if (fd < 0) {
        // A pipe opened without waiting, that no process reads yet.
        if (errno == ENXIO && (options.extraFlags & O_NONBLOCK) != 0) {
            return FailWith(ERROR_PIPE_NOT_CONNECTED);
        }
        return FailWithErrno(-1, errno, lpFileName);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return FailWithErrno(fd, errno, lpFileName);
    }
    if (S_ISDIR(st.st_mode) && (dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) == 0) {
        close(fd);
        return FailWith(ERROR_ACCESS_DENIED);
    }
    if (!table.SharingAllows(st.st_dev, st.st_ino, dwDesiredAccess, dwShareMode)) {
        close(fd);
        return FailWith(ERROR_SHARING_VIOLATION);
    }
    // Other processes' handles, through the file's locks; devices need none.
    int lockFd = -1;
    if (S_ISREG(st.st_mode)) {
        const bool fdReads =
            (dwDesiredAccess & GENERIC_READ) != 0 || (dwDesiredAccess & GENERIC_WRITE) == 0;
        if (TakeShareLocks(fd, fdReads, dwDesiredAccess, dwShareMode, lockFd) ==
            ShareLockResult::Conflict) {
            close(fd);
            return FailWith(ERROR_SHARING_VIOLATION);
        }
    }
    // Devices such as /dev/full or /dev/null have no length to cut. The length is the one
    // after the locks: another process may have written the file since it was opened here.
    if (EmptiesTheFile(dwCreationDisposition) && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        CloseLockCopy(fd, lockFd);
        return FailWithErrno(fd, errno, lpFileName);
    }

    // A file that this handle alone may open is written behind: nothing else of this process
    // can read it while bytes wait in the buffer.
    std::shared_ptr<kernel::WriteBehind> writeBehind;
    if ((dwDesiredAccess & GENERIC_WRITE) != 0 && dwShareMode == 0 && S_ISREG(st.st_mode) &&
        options.writeBehind) {
        writeBehind = kernel::WriteBehindForFile(fd);
    }
    const HANDLE handle = table.Add(
        {fd, st.st_dev, st.st_ino, dwDesiredAccess, dwShareMode, writeBehind, lockFd, nullptr});
    const bool reportsExisting =
        existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

int StandardStreamDescriptor(DWORD nStdHandle) {
    return nStdHandle == STD_INPUT_HANDLE    ? STDIN_FILENO
           : nStdHandle == STD_OUTPUT_HANDLE ? STDOUT_FILENO
           : nStdHandle == STD_ERROR_HANDLE  ? STDERR_FILENO
                                             : -1;
}

DWORD CloseOpenFile(const OpenFile& file) {
    // What waits in a write-behind buffer reaches the file here, and a failure is the close's.
    DWORD error = file.writeBehind ? file.writeBehind->Close() : NO_ERROR;
    CloseLockCopy(file.fd, file.lockFd);
    // A file system that writes late (NFS, SMB, FUSE) reports a lost write here.
    if (close(file.fd) != 0 && errno != EINTR && error == NO_ERROR) {
        error = Win32ErrorFromErrno(errno);
    }
    return error;
}

}  // namespace kernel

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
    return kernel::OpenByName(lpFileName, dwDesiredAccess, dwShareMode, dwCreationDisposition,
                              dwFlagsAndAttributes, {});
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    const auto file = kernel::OpenFileTable::Instance().Find(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (!FlushWrittenBehind(*file)) {
        return INVALID_FILE_SIZE;
    }
    struct stat st {};
    if (fstat(file->fd, &st) != 0) {
        kernel::SetLastErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    return kernel::FileSizeAnswer(static_cast<std::uint64_t>(st.st_size), lpFileSizeHigh);
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED /*lpOverlapped*/) {
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = 0;
    }
    const auto file = kernel::OpenFileTable::Instance().Find(hFile);
    if (!file || (file->access & GENERIC_READ) == 0) {
        SetLastError(file ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!FlushWrittenBehind(*file)) {
        return FALSE;
    }
    auto* out = static_cast<char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToRead) {
        const ssize_t got = read(file->fd, out + done, nNumberOfBytesToRead - done);
        if (got < 0) {
            if (errno == EINTR || kernel::WaitIfItWouldBlock(file->fd, errno, POLLIN)) {
                continue;
            }
            // Reading a directory handle is "incorrect function" on Windows.
            SetLastError(errno == EISDIR ? ERROR_INVALID_FUNCTION
                                         : kernel::Win32ErrorFromErrno(errno));
            if (lpNumberOfBytesRead != nullptr) {
                *lpNumberOfBytesRead = done;
            }
            return FALSE;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<DWORD>(got);
    }
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = done;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED /*lpOverlapped*/) {
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = 0;
    }
    const kernel::OpenFile* file = kernel::OpenFileTable::Instance().FindForWrite(hFile);
    if (file == nullptr || (file->access & GENERIC_WRITE) == 0) {
        SetLastError(file != nullptr ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (file->writeBehind) {
        const DWORD error =
            file->writeBehind->Write(static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite);
        if (error != NO_ERROR) {
            SetLastError(error);
            return FALSE;
        }
        if (lpNumberOfBytesWritten != nullptr) {
            *lpNumberOfBytesWritten = nNumberOfBytesToWrite;
        }
        return TRUE;
    }
    const auto* in = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        const ssize_t put = write(file->fd, in + done, nNumberOfBytesToWrite - done);
        if (put < 0) {
            if (errno == EINTR || kernel::WaitIfItWouldBlock(file->fd, errno, POLLOUT)) {
                continue;
            }
            kernel::SetLastErrorFromErrno(errno);
            if (lpNumberOfBytesWritten != nullptr) {
                *lpNumberOfBytesWritten = done;
            }
            return FALSE;
        }
        if (put == 0) {
            SetLastError(kernel::kWriteWithoutProgress);
            if (lpNumberOfBytesWritten != nullptr) {
                *lpNumberOfBytesWritten = done;
            }
            return FALSE;
        }
        done += static_cast<DWORD>(put);
    }
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = done;
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
    // As on Windows, where this value is also the process's own pseudo-handle: closing it
    // does nothing and succeeds.
    if (hObject == INVALID_HANDLE_VALUE) {
        return TRUE;
    }
    const auto file = kernel::OpenFileTable::Instance().Remove(hObject);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A document closed without its commit is forgotten, and the earlier file stays.
    if (file->replacement) {
        kernel::AbandonReplacement(*file->replacement);
        CloseLockCopy(file->fd, file->lockFd);
        close(file->fd);
        return TRUE;
    }
    const DWORD error = kernel::CloseOpenFile(*file);
    if (error != NO_ERROR) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileType(HANDLE hFile) {
    const auto file = kernel::OpenFileTable::Instance().Find(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    struct stat st {};
    if (fstat(file->fd, &st) != 0) {
        kernel::SetLastErrorFromErrno(errno);
        return FILE_TYPE_UNKNOWN;
    }
    SetLastError(NO_ERROR);
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        return FILE_TYPE_PIPE;
    }
    return S_ISCHR(st.st_mode) ? FILE_TYPE_CHAR : FILE_TYPE_DISK;
}

HANDLE GetStdHandle(DWORD nStdHandle) {
    const int stream = kernel::StandardStreamDescriptor(nStdHandle);
    if (stream < 0) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    const DWORD access = stream == STDIN_FILENO ? GENERIC_READ : GENERIC_WRITE;

    auto& table = kernel::OpenFileTable::Instance();
    if (table.StandardStreamWasClosed(stream)) {
        return FailWith(ERROR_INVALID_HANDLE);  // as on Windows for a process without it
    }
    std::lock_guard openLock(table.OpenLock());
    const int fd = fcntl(stream, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return FailWithErrno(-1, errno, nullptr);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return FailWithErrno(fd, errno, nullptr);
    }
    // Standard output on a file is a document's file, held as a named one is: without sharing,
    // here and through the locks for our other processes.
    const bool document = stream == STDOUT_FILENO && S_ISREG(st.st_mode);
    const DWORD shareMode = document ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (!table.SharingAllows(st.st_dev, st.st_ino, access, shareMode)) {
        close(fd);
        return FailWith(ERROR_SHARING_VIOLATION);
    }
    int lockFd = -1;
    if (document && kernel::TakeShareLocks(fd, Reads(fd), access, shareMode, lockFd) ==
                        kernel::ShareLockResult::Conflict) {
        close(fd);
        return FailWith(ERROR_SHARING_VIOLATION);
    }
    // A document to a pipe or terminal goes out in blocks, not one write for each fragment.
    std::shared_ptr<kernel::WriteBehind> writeBehind;
    if (stream == STDOUT_FILENO &&
        (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode))) {
        writeBehind = kernel::WriteBehindForStream(fd);
    }
    SetLastError(ERROR_SUCCESS);
    return table.Add({fd, st.st_dev, st.st_ino, access, shareMode, writeBehind, lockFd, nullptr});
}

namespace kernel {

bool SameDiskFile(HANDLE first, HANDLE second) {
    const auto one = OpenFileTable::Instance().Find(first);
    const auto other = OpenFileTable::Instance().Find(second);
    struct stat oneStat {};
    struct stat otherStat {};
    return one && other && fstat(one->fd, &oneStat) == 0 && fstat(other->fd, &otherStat) == 0 &&
           S_ISREG(oneStat.st_mode) && S_ISREG(otherStat.st_mode) &&
           oneStat.st_dev == otherStat.st_dev && oneStat.st_ino == otherStat.st_ino;
}

}  // namespace kernel
