#include "platform/kernel/DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/posix/ErrnoMapping.h"
#include "platform/kernel/posix/OpenByName.h"
#include "platform/kernel/posix/OpenFileTable.h"
#include "platform/kernel/posix/WriteBehindFile.h"

namespace kernel {

// What a document's handle replaces at its commit.
struct Replacement {
    std::string folderPath;  // the folder of the named file
    int folder = -1;         // the same, open for the renames
    std::string name;        // the named file's name there, its links followed
    std::string hiddenName;  // the new file's name until the commit, or its name to be
    bool unnamed = false;    // the new file has no name yet (O_TMPFILE)
    HANDLE earlier = INVALID_HANDLE_VALUE;  // the earlier file, held without sharing
    int slot = -1;                          // the hidden name's place among those a signal removes
};

namespace {

constexpr int kMostLinks = 40;  // as the system follows them

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with its symbolic links followed to the file they point at, which need not exist.
std::string FollowLinks(std::string path) {
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

// ".NAME.ostrel-new", cut to the longest name that folders take.
std::string HiddenNameFor(const std::string& name) {
    constexpr std::size_t kLongestName = 255;
    constexpr std::string_view kSuffix = ".ostrel-new";
    const std::size_t room = kLongestName - 1 - kSuffix.size();
    std::string hidden = ".";
    hidden.append(name, 0, room);
    hidden.append(kSuffix);
    return hidden;
}

// The hidden names that a signal which ends the process removes first.
constexpr std::size_t kSlots = 8;
constexpr std::size_t kLongestPath = 4096;
std::array<std::array<char, kLongestPath>, kSlots> hiddenPaths{};
std::array<std::atomic<bool>, kSlots> hiddenInUse{};
std::once_flag handlersInstalled;
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveHiddenFilesAndEnd(int signal) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (hiddenInUse[i].load()) {
            unlink(hiddenPaths[i].data());
        }
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Only signals that would end the process as they stand: a program that handles one itself
// keeps its handler.
void InstallSignalHandlers() {
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction removing {};
            removing.sa_handler = RemoveHiddenFilesAndEnd;
            sigemptyset(&removing.sa_mask);
            sigaction(signal, &removing, nullptr);
        }
    }
}

int TakeSlot(const std::string& path) {
    std::call_once(handlersInstalled, InstallSignalHandlers);
    if (path.size() >= kLongestPath) {
        return -1;
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (hiddenInUse[i].load() == false) {
            std::memcpy(hiddenPaths[i].data(), path.c_str(), path.size() + 1);
            if (hiddenInUse[i].compare_exchange_strong(expected, true)) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void FreeSlot(int slot) {
    if (slot >= 0) {
        hiddenInUse[static_cast<std::size_t>(slot)].store(false);
    }
}

std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// A new file with no name in `folder`, where the file system has them and the process can
// give it a name later (through /proc, which a process without privileges needs for that).
int OpenUnnamed(int folder) {
#if defined(O_TMPFILE)
    const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 && access(DescriptorPath(fd).c_str(), F_OK) != 0) {
        close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    return fd;
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// Gives the unnamed file at `fd` the name `hidden` in `folder`.
bool NameUnnamed(int fd, int folder, const std::string& hidden) {
    unlinkat(folder, hidden.c_str(), 0);  // a file that an earlier run left
    if (linkat(AT_FDCWD, DescriptorPath(fd).c_str(), folder, hidden.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
        return true;
    }
#if defined(AT_EMPTY_PATH)
    return linkat(fd, "", folder, hidden.c_str(), AT_EMPTY_PATH) == 0;
#else
    return false;
#endif
}

// A run's claim on a name in its folder, so that two runs that would each make a file of that
// name refuse each other while none exists yet: a shared lock on one byte of the folder, at an
// offset that the name gives, and a look for another open's lock there, as the share locks do.
enum class Claim { Held, Taken, Unavailable };

Claim ClaimName(int folder, const std::string& name) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211u;
    }
    flock lock{};
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(hash >> 2);
    lock.l_len = 1;
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        lock.l_type = F_RDLCK;
        if (fcntl(folder, F_OFD_SETLK, &lock) != 0) {
            return errno == EAGAIN || errno == EACCES ? Claim::Taken : Claim::Unavailable;
        }
        flock other = lock;
        other.l_type = F_WRLCK;
        if (fcntl(folder, F_OFD_GETLK, &other) == 0 && other.l_type == F_UNLCK) {
            return Claim::Held;
        }
        lock.l_type = F_UNLCK;
        fcntl(folder, F_OFD_SETLK, &lock);
        const auto pid = static_cast<unsigned>(getpid());
        usleep(500 + (pid * 7919u + static_cast<unsigned>(attempt) * 104729u) % 2500);
    }
    return Claim::Taken;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// The names that this process holds, by their folder and name there: its own documents of them
// need no claim of their own, which the hold's claim would refuse.
struct HeldName {
    dev_t device;
    ino_t inode;
    std::string name;
};
std::mutex heldNamesLock;
std::vector<HeldName> heldNames;

bool HeldHere(int folder, const std::string& name) {
    struct stat st {};
    if (fstat(folder, &st) != 0) {
        return false;
    }
    const std::lock_guard lock(heldNamesLock);
    return std::any_of(heldNames.begin(), heldNames.end(), [&](const HeldName& held) {
        return held.device == st.st_dev && held.inode == st.st_ino && held.name == name;
    });
}

class PosixNameHold final : public DocumentNameHold {
public:
    PosixNameHold(int folder, HeldName held) : m_folder(folder), m_held(std::move(held)) {
        const std::lock_guard lock(heldNamesLock);
        heldNames.push_back(m_held);
    }
    ~PosixNameHold() override {
        {
            const std::lock_guard lock(heldNamesLock);
            const auto found =
                std::find_if(heldNames.begin(), heldNames.end(), [&](const HeldName& held) {
                    return held.device == m_held.device && held.inode == m_held.inode &&
                           held.name == m_held.name;
                });
            if (found != heldNames.end()) {
                heldNames.erase(found);
            }
        }
        close(m_folder);  // which lets the claim go
    }
    PosixNameHold(const PosixNameHold&) = delete;
    PosixNameHold& operator=(const PosixNameHold&) = delete;

private:
    int m_folder;
    HeldName m_held;
};

HANDLE InPlace(const std::string& path, PipeReader pipeReader) {
    struct stat st {};
    const bool pipe = stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    OpenOptions options;
    if (pipe && pipeReader == PipeReader::DontWait) {
        options.extraFlags = O_NONBLOCK;
    }
    return OpenByName(path.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                      options);
}

void CloseQuietly(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void Release(Replacement& replacement) {
    if (replacement.earlier != INVALID_HANDLE_VALUE) {
        CloseHandle(replacement.earlier);
        replacement.earlier = INVALID_HANDLE_VALUE;
    }
    CloseQuietly(replacement.folder);
    FreeSlot(replacement.slot);
    replacement.slot = -1;
}

}  // namespace

HANDLE CreateDocumentFile(LPCSTR path, PipeReader pipeReader) {
    if (path == nullptr || *path == '\0') {
        return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    const std::string target = FollowLinks(path);
    struct stat earlierStat {};
    const bool existed = stat(target.c_str(), &earlierStat) == 0;
    if (existed && (!S_ISREG(earlierStat.st_mode) || earlierStat.st_nlink > 1)) {
        return InPlace(target, pipeReader);
    }
    auto replacement = std::make_shared<Replacement>();
    replacement->name = NameOf(target);
    replacement->hiddenName = HiddenNameFor(replacement->name);
    // The earlier file, held as a CREATE_ALWAYS open holds it, but left whole.
    if (existed) {
        replacement->earlier = OpenByName(target.c_str(), GENERIC_WRITE, 0, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, {0, false});
        if (replacement->earlier == INVALID_HANDLE_VALUE) {
            return INVALID_HANDLE_VALUE;
        }
    }
    if (replacement->name.size() > 255) {
        Release(*replacement);
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    }
    const std::string folderPath = FolderOf(target);
    replacement->folderPath = folderPath;
    replacement->folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (replacement->folder < 0) {
        replacement->folder = open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (replacement->folder < 0) {
        const int error = errno;
        Release(*replacement);
        SetLastErrorFromErrno(error, target.c_str());
        return INVALID_HANDLE_VALUE;
    }
    if (!HeldHere(replacement->folder, replacement->name) &&
        ClaimName(replacement->folder, replacement->name) == Claim::Taken) {
        Release(*replacement);
        return Fail(ERROR_SHARING_VIOLATION);
    }

    int fd = OpenUnnamed(replacement->folder);
    replacement->unnamed = fd >= 0;
    DWORD failure = fd >= 0 ? NO_ERROR : Win32ErrorFromErrno(errno);
    HANDLE hiddenHandle = INVALID_HANDLE_VALUE;
    if (fd < 0 && NoUnnamedFiles(errno)) {
        // A hidden file by name instead. One that no run holds is what a killed run left.
        const std::string hiddenPath = folderPath + "/" + replacement->hiddenName;
        const HANDLE stale = OpenByName(hiddenPath.c_str(), GENERIC_WRITE, 0, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, {O_NOFOLLOW, false});
        if (stale != INVALID_HANDLE_VALUE) {
            CloseHandle(stale);
            unlinkat(replacement->folder, replacement->hiddenName.c_str(), 0);
        }
        if (stale != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) {
            replacement->slot = TakeSlot(hiddenPath);
            hiddenHandle = OpenByName(hiddenPath.c_str(), GENERIC_WRITE, 0, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, {O_NOFOLLOW, false});
        }
        failure = hiddenHandle != INVALID_HANDLE_VALUE ? NO_ERROR : GetLastError();
    }
    if (failure != NO_ERROR) {
        Release(*replacement);
        // A folder that refuses new files: the file is written where it is, as it may be.
        if (failure == ERROR_ACCESS_DENIED && existed) {
            return InPlace(target, pipeReader);
        }
        return Fail(failure);
    }

    // The new file stands in the table as a handle of its own, which holds the hidden name's
    // locks; the document's handle takes its place, with the replacement.
    OpenFile document;
    if (hiddenHandle != INVALID_HANDLE_VALUE) {
        auto hidden = OpenFileTable::Instance().Remove(hiddenHandle);
        document = *hidden;
        fd = document.fd;
    } else {
        struct stat st {};
        fstat(fd, &st);
        document = {fd, st.st_dev, st.st_ino, GENERIC_WRITE, 0, nullptr, -1, nullptr};
    }
    if (existed) {
        // The earlier file's owner and mode, as far as the process may give them.
        if (fchown(fd, earlierStat.st_uid, earlierStat.st_gid) != 0) {
            (void)fchown(fd, static_cast<uid_t>(-1), earlierStat.st_gid);
        }
        (void)fchmod(fd, earlierStat.st_mode & 07777);
    }
    document.writeBehind = WriteBehindForFile(fd);
    document.replacement = std::move(replacement);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return OpenFileTable::Instance().Add(document);
}

void AbandonReplacement(const Replacement& pending) {
    Replacement replacement = pending;
    if (!replacement.unnamed && replacement.folder >= 0) {
        unlinkat(replacement.folder, replacement.hiddenName.c_str(), 0);
    }
    Release(replacement);
}

BOOL CommitDocumentFile(HANDLE hFile, DWORD /*waitForReaders*/) {
    const auto file = OpenFileTable::Instance().Remove(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD error = file->writeBehind ? file->writeBehind->Close() : NO_ERROR;
    // The data reaches the disk before the name does. A pipe or a terminal has no disk.
    if (error == NO_ERROR && fsync(file->fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = Win32ErrorFromErrno(errno);
    }
    if (!file->replacement) {
        OpenFile rest = *file;
        rest.writeBehind = nullptr;
        const DWORD closeError = CloseOpenFile(rest);
        SetLastError(error != NO_ERROR ? error : closeError);
        return error == NO_ERROR && closeError == NO_ERROR;
    }
    Replacement replacement = *file->replacement;
    const int folder = replacement.folder;
    const char* hidden = replacement.hiddenName.c_str();
    if (error == NO_ERROR && replacement.unnamed) {
        replacement.slot = TakeSlot(replacement.folderPath + "/" + hidden);
        if (!NameUnnamed(file->fd, folder, hidden)) {
            error = Win32ErrorFromErrno(errno);
        }
        replacement.unnamed = error != NO_ERROR;
    }
    // A file system that writes late reports a lost write at the close: before the rename.
    if (close(file->fd) != 0 && errno != EINTR && error == NO_ERROR) {
        error = Win32ErrorFromErrno(errno);
    }
    if (file->lockFd >= 0 && file->lockFd != file->fd) {
        close(file->lockFd);
    }
    // The earlier file is let go only now, and the rename takes its place at once.
    if (replacement.earlier != INVALID_HANDLE_VALUE) {
        CloseHandle(replacement.earlier);
        replacement.earlier = INVALID_HANDLE_VALUE;
    }
    if (error == NO_ERROR && renameat(folder, hidden, folder, replacement.name.c_str()) != 0) {
        error = Win32ErrorFromErrno(errno);
    }
    if (error != NO_ERROR) {
        if (!replacement.unnamed) {
            unlinkat(folder, hidden, 0);
        }
        Release(replacement);
        SetLastError(error);
        return FALSE;
    }
    // The rename itself reaches the disk with the folder.
    (void)fsync(folder);
    Release(replacement);
    SetLastError(NO_ERROR);
    return TRUE;
}

std::unique_ptr<DocumentNameHold> HoldDocumentName(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    const std::string target = FollowLinks(path);
    const std::string name = NameOf(target);
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (folder < 0 || fstat(folder, &st) != 0) {
        SetLastErrorFromErrno(errno, target.c_str());
        if (folder >= 0) {
            close(folder);
        }
        return nullptr;
    }
    if (!HeldHere(folder, name) && ClaimName(folder, name) == Claim::Taken) {
        close(folder);
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    return std::make_unique<PosixNameHold>(folder, HeldName{st.st_dev, st.st_ino, name});
}

bool PathNamesFile(LPCSTR path, HANDLE file) {
    const auto open = OpenFileTable::Instance().Find(file);
    struct stat named {};
    struct stat held {};
    return path != nullptr && open && stat(path, &named) == 0 && fstat(open->fd, &held) == 0 &&
           S_ISREG(named.st_mode) && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool StandardStreamIsFile(DWORD nStdHandle, HANDLE file) {
    const int stream = StandardStreamDescriptor(nStdHandle);
    const auto open = OpenFileTable::Instance().Find(file);
    struct stat streamStat {};
    struct stat held {};
    return stream >= 0 && open && fstat(stream, &streamStat) == 0 && fstat(open->fd, &held) == 0 &&
           S_ISREG(streamStat.st_mode) && streamStat.st_dev == held.st_dev &&
           streamStat.st_ino == held.st_ino;
}

bool IdentityOfPath(LPCSTR path, FileIdentity& identity) {
    struct stat st {};
    if (path == nullptr || stat(path, &st) != 0) {
        return false;
    }
    identity = {static_cast<std::uint64_t>(st.st_dev), 0, static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

bool IsFolder(LPCSTR path) {
    const int error = errno;
    struct stat st {};
    const bool folder = path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
    errno = error;
    return folder;
}

SpecialFile SpecialFileAt(LPCSTR path) {
    const int error = errno;
    struct stat st {};
    SpecialFile special = SpecialFile::None;
    if (path != nullptr && stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            special = SpecialFile::Folder;
        } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
            special = SpecialFile::Pipe;
        } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
            special = SpecialFile::Device;
        }
    }
    errno = error;
    return special;
}

bool IdentityOfStandardStream(DWORD nStdHandle, FileIdentity& identity) {
    const int stream = StandardStreamDescriptor(nStdHandle);
    struct stat st {};
    if (stream < 0 || OpenFileTable::Instance().StandardStreamWasClosed(stream) ||
        fstat(stream, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    identity = {static_cast<std::uint64_t>(st.st_dev), 0, static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

bool SameFile(const FileIdentity& one, const FileIdentity& other) {
    return one.indexHigh == other.indexHigh && one.indexLow == other.indexLow &&
           (one.volume == other.volume || one.volume == 0 || other.volume == 0);
}

bool IdentityOfTarget(LPCSTR path, TargetIdentity& identity) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    // A link that points at no file yet names the file that a document would make.
    const std::string target = FollowLinks(path);
    if (IdentityOfPath(target.c_str(), identity.file)) {
        identity.exists = true;
        identity.name.clear();
        return true;
    }
    identity.exists = false;
    identity.name = NameOf(target);
    return IdentityOfPath(FolderOf(target).c_str(), identity.file);
}

std::string StoredPath(const std::string& path) {
    return path;
}

bool IsReservedDeviceName(const std::string&) {
    return false;
}

bool SameTarget(const TargetIdentity& one, const TargetIdentity& other) {
    return one.exists == other.exists && SameFile(one.file, other.file) && one.name == other.name;
}

}  // namespace kernel
