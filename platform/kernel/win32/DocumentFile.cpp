// A document's new file on Windows: a hidden file beside the named one, marked to be deleted
// when its handle closes, so that a process ended in any way (taskkill, a console's Ctrl+C)
// leaves nothing of it. The commit unmarks it and renames it over the named file.

#include "platform/kernel/DocumentFile.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/WriteBehind.h"
#include "platform/kernel/win32/Kernel32.h"
#include "platform/kernel/win32/OpenedFiles.h"
#include "platform/kernel/win32/WriteBehindFile.h"

namespace kernel {

namespace {

constexpr DWORD kDelete = 0x00010000;   // DELETE access, which the mark needs
constexpr DWORD kHidden = 0x00000002;   // FILE_ATTRIBUTE_HIDDEN
constexpr DWORD kArchive = 0x00000020;  // FILE_ATTRIBUTE_ARCHIVE, which a written file has
// Of an earlier document's attributes, those that say what its user made of it.
constexpr DWORD kKeptAttributes = kHidden | 0x00000004 | kArchive | 0x00002000;
constexpr DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kReaderRetryMilliseconds = 100;

// ".NAME.ostrel-new" in the named file's folder, cut to the longest name that folders take.
std::string HiddenPathFor(const std::string& path, std::string_view suffix = ".ostrel-new") {
    const auto separator = path.find_last_of("\\/");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    constexpr std::size_t kLongestName = 255;
    std::string hidden = path.substr(0, nameStart);
    hidden.append(".");
    hidden.append(path, nameStart, kLongestName - 1 - suffix.size());
    hidden.append(suffix);
    return hidden;
}

// A held name is a hidden ".NAME.ostrel-hold" beside it, open without sharing and deleted when
// its handle closes, however the process ends: another process cannot delete it. The name is
// the file's long one, so that its short one ("DOCUME~1.KML") meets the same hold; the folder
// and the letter case the file system takes as they come (a junction, "\\?\" lead to the same
// folder, whose names ignore case).
std::string HoldPathFor(const std::string& path) {
    return HiddenPathFor(win32::LongPathOf(path), ".ostrel-hold");
}

std::mutex heldPathsLock;
std::vector<std::string> heldPaths;

bool HeldHere(const std::string& holdPath) {
    const std::lock_guard lock(heldPathsLock);
    return std::find(heldPaths.begin(), heldPaths.end(), holdPath) != heldPaths.end();
}

// Whether another process holds the name: its hold cannot be deleted (one that a process left
// that could not delete it is deleted now).
bool HeldElsewhere(const std::string& path) {
    const std::string holdPath = HoldPathFor(path);
    if (HeldHere(holdPath)) {
        return false;
    }
    win32::DeleteByName(holdPath.c_str());
    return win32::Exists(holdPath.c_str());
}

class Win32NameHold final : public DocumentNameHold {
public:
    Win32NameHold(HANDLE file, std::string holdPath)
        : m_file(file), m_holdPath(std::move(holdPath)) {
        const std::lock_guard lock(heldPathsLock);
        heldPaths.push_back(m_holdPath);
    }
    ~Win32NameHold() override {
        {
            const std::lock_guard lock(heldPathsLock);
            const auto found = std::find(heldPaths.begin(), heldPaths.end(), m_holdPath);
            if (found != heldPaths.end()) {
                heldPaths.erase(found);
            }
        }
        win32::CloseHandle(m_file);
    }
    Win32NameHold(const Win32NameHold&) = delete;
    Win32NameHold& operator=(const Win32NameHold&) = delete;

private:
    HANDLE m_file;
    std::string m_holdPath;
};

HANDLE InPlace(LPCSTR path) {
    return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// A device's name in one case: its letters are ASCII ones.
std::string UpperCase(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return name;
}

}  // namespace

HANDLE CreateDocumentFile(LPCSTR path, PipeReader /*pipeReader*/) {
    // A pipe's open on Windows never waits for its other end.
    if (path == nullptr || *path == '\0') {
        return InPlace(path);
    }
    if (HeldElsewhere(path)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    auto replacement = std::make_shared<win32::Replacement>();
    replacement->path = path;
    replacement->hiddenPath = HiddenPathFor(win32::LongPathOf(path));
    // The earlier file, held for writing as a CREATE_ALWAYS open holds it, but left whole. A
    // reader that lets others write and delete it (a viewer of a followed document) keeps it
    // open meanwhile, and through the rename; a reader that does not still refuses the write.
    replacement->earlier = CreateFileA(path, GENERIC_WRITE, kShareEverything, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool existed = replacement->earlier != INVALID_HANDLE_VALUE;
    if (!existed && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return INVALID_HANDLE_VALUE;
    }
    if (existed && (GetFileType(replacement->earlier) != FILE_TYPE_DISK ||
                    win32::LinkCount(replacement->earlier) > 1)) {
        CloseHandle(replacement->earlier);
        return InPlace(path);
    }
    // One that another run is not writing is what a run left that could not remove it.
    win32::DeleteByName(replacement->hiddenPath.c_str());
    const HANDLE hidden = win32::OpenByName(replacement->hiddenPath.c_str(),
                                            GENERIC_WRITE | kDelete, 0, CREATE_NEW, kHidden);
    if (hidden == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool anotherRun = win32::Exists(replacement->hiddenPath.c_str());
        if (existed) {
            CloseHandle(replacement->earlier);
        }
        if (anotherRun) {
            return Fail(ERROR_SHARING_VIOLATION);
        }
        // A folder that refuses new files: the file is written where it is, as it may be.
        return error == ERROR_ACCESS_DENIED && existed ? InPlace(path) : Fail(error);
    }
    if (!win32::SetDeleteOnClose(hidden, true)) {
        const DWORD error = GetLastError();
        win32::CloseHandle(hidden);
        win32::DeleteByName(replacement->hiddenPath.c_str());
        if (existed) {
            CloseHandle(replacement->earlier);
        }
        return Fail(error);
    }
    win32::FileIdentity identity;
    win32::IdentityOf(hidden, identity);
    {
        const std::lock_guard lock(win32::OpenedLock());
        win32::Opened().push_back({hidden, identity, GENERIC_WRITE, 0, false,
                                   WriteBehindForFile(hidden), std::move(replacement)});
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return hidden;
}

namespace win32 {

void AbandonReplacement(const OpenedFile& file) {
    win32::CloseHandle(file.handle);
    if (file.replacement->earlier != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file.replacement->earlier);
    }
}

}  // namespace win32

BOOL CommitDocumentFile(HANDLE hFile, DWORD waitForReaders) {
    std::optional<win32::OpenedFile> file;
    {
        const std::lock_guard lock(win32::OpenedLock());
        auto& opened = win32::Opened();
        const auto found =
            std::find_if(opened.begin(), opened.end(), [&](const win32::OpenedFile& each) {
                return each.handle == hFile && !each.standardStream;
            });
        if (found != opened.end() && found->replacement) {
            file = *found;
            opened.erase(found);
        }
    }
    if (!file) {
        // A file written in place, or a stream: its last bytes, then the disk where it has one.
        const bool flushed = GetFileType(hFile) != FILE_TYPE_DISK || win32::FlushFile(hFile) ||
                             GetLastError() == ERROR_INVALID_HANDLE ||
                             GetLastError() == ERROR_ACCESS_DENIED;
        const DWORD error = flushed ? NO_ERROR : GetLastError();
        const BOOL closed = CloseHandle(hFile);
        if (error != NO_ERROR) {
            SetLastError(error);
            return FALSE;
        }
        return closed;
    }
    const win32::Replacement& replacement = *file->replacement;
    DWORD error = file->writeBehind ? file->writeBehind->Close() : NO_ERROR;
    if (error == NO_ERROR && !win32::FlushFile(file->handle)) {
        error = GetLastError();
    }
    if (error == NO_ERROR && !win32::SetDeleteOnClose(file->handle, false)) {
        error = GetLastError();
    }
    // The new file was hidden beside the named one; it takes the earlier file's attributes, or
    // a new file's, as it takes its name.
    const std::uint32_t earlier = replacement.earlier != INVALID_HANDLE_VALUE
                                      ? win32::AttributesOf(replacement.earlier) & kKeptAttributes
                                      : 0;
    if (error == NO_ERROR &&
        !win32::SetAttributes(file->handle, earlier != 0 ? earlier : kArchive)) {
        error = GetLastError();
    }
    if (!win32::CloseHandle(file->handle) && error == NO_ERROR) {
        error = GetLastError();
    }
    // The earlier file is let go only now, and the rename takes its place at once.
    if (replacement.earlier != INVALID_HANDLE_VALUE) {
        CloseHandle(replacement.earlier);
    }
    if (error == NO_ERROR &&
        !win32::MoveReplacing(replacement.hiddenPath.c_str(), replacement.path.c_str())) {
        error = GetLastError();
        const DWORD start = win32::TickCount();
        while ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) &&
               win32::TickCount() - start < waitForReaders) {
            win32::SleepFor(kReaderRetryMilliseconds);
            error = win32::MoveReplacing(replacement.hiddenPath.c_str(), replacement.path.c_str())
                        ? NO_ERROR
                        : GetLastError();
        }
    }
    if (error != NO_ERROR) {
        win32::DeleteByName(replacement.hiddenPath.c_str());
        SetLastError(error);
        return FALSE;
    }
    SetLastError(NO_ERROR);
    return TRUE;
}

namespace {

FileIdentity FromWin32(const win32::FileIdentity& identity) {
    return {identity.volume, identity.indexHigh, identity.indexLow};
}

}  // namespace

std::unique_ptr<DocumentNameHold> HoldDocumentName(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    const std::string holdPath = HoldPathFor(path);
    if (HeldHere(holdPath)) {
        return std::make_unique<DocumentNameHold>();
    }
    // A document that another run is writing now holds the name too.
    const std::string hiddenPath = HiddenPathFor(win32::LongPathOf(path));
    win32::DeleteByName(hiddenPath.c_str());
    if (HeldElsewhere(path) || win32::Exists(hiddenPath.c_str())) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    const HANDLE hold =
        win32::OpenByName(holdPath.c_str(), GENERIC_WRITE | kDelete, 0, CREATE_NEW, kHidden);
    if (hold == INVALID_HANDLE_VALUE) {
        if (win32::Exists(holdPath.c_str())) {
            SetLastError(ERROR_SHARING_VIOLATION);
        }
        return nullptr;
    }
    if (!win32::SetDeleteOnClose(hold, true)) {
        const DWORD error = GetLastError();
        win32::CloseHandle(hold);
        win32::DeleteByName(holdPath.c_str());
        SetLastError(error);
        return nullptr;
    }
    return std::make_unique<Win32NameHold>(hold, holdPath);
}

bool PathNamesFile(LPCSTR path, HANDLE file) {
    win32::FileIdentity named;
    win32::FileIdentity held;
    return path != nullptr && GetFileType(file) == FILE_TYPE_DISK &&
           win32::IdentityOf(path, named) && win32::IdentityOf(file, held) &&
           named.SameFileAs(held);
}

bool StandardStreamIsFile(DWORD nStdHandle, HANDLE file) {
    FileIdentity stream;
    win32::FileIdentity held;
    return IdentityOfStandardStream(nStdHandle, stream) && GetFileType(file) == FILE_TYPE_DISK &&
           win32::IdentityOf(file, held) && SameFile(stream, FromWin32(held));
}

bool IdentityOfPath(LPCSTR path, FileIdentity& identity) {
    win32::FileIdentity found;
    if (path == nullptr || !win32::IdentityOf(path, found)) {
        return false;
    }
    identity = FromWin32(found);
    return true;
}

bool IdentityOfStandardStream(DWORD nStdHandle, FileIdentity& identity) {
    const DWORD error = GetLastError();
    const HANDLE stream = win32::DuplicateStdHandle(nStdHandle);
    win32::FileIdentity found;
    const bool known = stream != INVALID_HANDLE_VALUE &&
                       win32::GetFileType(stream) == FILE_TYPE_DISK &&
                       win32::IdentityOf(stream, found);
    if (stream != INVALID_HANDLE_VALUE) {
        win32::CloseHandle(stream);
    }
    SetLastError(error);
    if (known) {
        identity = FromWin32(found);
    }
    return known;
}

bool IsFolder(LPCSTR path) {
    return path != nullptr && win32::IsFolder(path);
}

SpecialFile SpecialFileAt(LPCSTR path) {
    if (path == nullptr) {
        return SpecialFile::None;
    }
    // "\\.\" opens the device namespace: pipes under "pipe\", devices elsewhere.
    const std::string name = UpperCase(path);
    const bool devices = name.starts_with("\\\\.\\") || name.starts_with("//./");
    if (devices && (name.starts_with("\\\\.\\PIPE\\") || name.starts_with("//./PIPE/"))) {
        return SpecialFile::Pipe;
    }
    if (devices || IsReservedDeviceName(path)) {
        return SpecialFile::Device;
    }
    const DWORD error = GetLastError();
    const bool folder = win32::IsFolder(path);
    SetLastError(error);
    return folder ? SpecialFile::Folder : SpecialFile::None;
}

bool SameFile(const FileIdentity& one, const FileIdentity& other) {
    return win32::FileIdentity{one.volume, one.indexLow, one.indexHigh}.SameFileAs(
        win32::FileIdentity{other.volume, other.indexLow, other.indexHigh});
}

bool IdentityOfTarget(LPCSTR path, TargetIdentity& identity) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    if (IdentityOfPath(path, identity.file)) {
        identity.exists = true;
        identity.name.clear();
        return true;
    }
    const std::string whole(path);
    const std::size_t separator = whole.find_last_of("\\/:");
    std::string folder = separator == std::string::npos ? "." : whole.substr(0, separator + 1);
    if (!folder.empty() && folder.back() == ':') {
        folder += ".";  // "C:name" is in drive C's current folder
    }
    identity.exists = false;
    identity.name = StoredPath(whole.substr(separator == std::string::npos ? 0 : separator + 1));
    identity.name = win32::UpperCaseName(identity.name);
    return IdentityOfPath(folder.c_str(), identity.file);
}

std::string StoredPath(const std::string& path) {
    const std::size_t nameStart =
        path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1;
    std::size_t end = path.size();
    while (end > nameStart && (path[end - 1] == '.' || path[end - 1] == ' ')) {
        --end;
    }
    // "." and ".." are names of their own.
    const std::string_view name = std::string_view(path).substr(nameStart);
    if (name == "." || name == "..") {
        return path;
    }
    return path.substr(0, end);
}

bool IsReservedDeviceName(const std::string& path) {
    // The last name, after a drive's "C:" too; what a colon follows in it ("NUL:", "NUL:.kml")
    // is no name of a file, so the device's name is what comes before its first dot or colon,
    // its trailing spaces dropped.
    const std::size_t separator = path.find_last_of("\\/");
    std::string name = path.substr(separator == std::string::npos ? 0 : separator + 1);
    if (separator == std::string::npos && name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        name.erase(0, 2);
    }
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    name = UpperCase(name);
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" ||
        name == "CONOUT$") {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9, and with the superscript digits of the ANSI code page.
    const auto digit = static_cast<unsigned char>(name.size() == 4 ? name[3] : 0);
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           ((digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3);
}

bool SameTarget(const TargetIdentity& one, const TargetIdentity& other) {
    return one.exists == other.exists && SameFile(one.file, other.file) && one.name == other.name;
}

}  // namespace kernel
