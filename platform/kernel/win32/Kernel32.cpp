// The one source file of the kernel layer that includes <windows.h>.

#include "platform/kernel/win32/Kernel32.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kernel::win32 {

namespace {

// The longest name of one file or folder that the file systems take.
constexpr std::size_t kLongestName = 255;

// A path of the ANSI code page (UTF-8, as the manifest asks) in UTF-16. The file calls take it
// in that form: Wine's ANSI calls refuse a path longer than 259 characters, even one that the
// manifest's long-path awareness and \\?\ allow. Without that limit a name too long for any
// file system is what the ANSI calls said of it, "too long", as on POSIX, not "not found".
bool WidePath(const char* path, std::wstring& wide) {
    // No system call has run yet to leave an error, so one is set here; callers report a refused
    // path through the last error.
    if (path == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // This call just measures. With -1 as the source length the count takes in the terminator:
    // "ab" gives 3 and an empty path 1, so 0 can mean nothing but failure, whose error the call
    // has set.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    if (::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length) != length) {
        return false;
    }
    wide.pop_back();  // the terminator, which c_str() gives back
    // The length of the current name in UTF-16 units, set back to 0 at either separator: in
    // `C:\ab\c` it runs 1, 2, 0, 1, 2, 0, 1. A name of 255 units passes and the 256th is refused,
    // however long the whole path is.
    std::size_t name = 0;
    for (const wchar_t c : wide) {
        name = c == L'\\' || c == L'/' ? 0 : name + 1;
        if (name > kLongestName) {
            ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
    }
    return true;
}

}  // namespace

void* OpenByName(const char* path, std::uint32_t access, std::uint32_t shareMode,
                 std::uint32_t disposition, std::uint32_t flagsAndAttributes) {
    std::wstring wide;
    if (!WidePath(path, wide)) {
        return INVALID_HANDLE_VALUE;
    }
    // The null security attributes make a handle that child processes do not inherit. A refused
    // path and a failed open look alike to the caller: INVALID_HANDLE_VALUE, with the reason in
    // the last error.
    return ::CreateFileW(wide.c_str(), access, shareMode, nullptr, disposition, flagsAndAttributes,
                         nullptr);
}

bool GetFileSize(void* file, std::uint32_t& low, std::uint32_t& high) {
    DWORD sizeHigh = 0;
    ::SetLastError(NO_ERROR);
    // The leading `::` picks the system's function; without it the name would find this
    // namespace's own.
    const DWORD sizeLow = ::GetFileSize(file, &sizeHigh);
    // INVALID_FILE_SIZE is also a valid low half: a file of 0x1FFFFFFFF bytes gives it with a high
    // half of 1. The last error, cleared before the call, tells the two apart; a stale error would
    // turn such a file into a failure.
    if (sizeLow == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) {
        return false;
    }
    low = sizeLow;
    high = sizeHigh;
    return true;
}

bool ReadFile(void* file, void* buffer, std::uint32_t size, std::uint32_t& transferred) {
    DWORD count = 0;
    // With no OVERLAPPED the read starts at the file position and moves it on. At the end of a
    // disk file it succeeds with a count of 0, so callers must look at `transferred` as well as at
    // the result.
    const BOOL done = ::ReadFile(file, buffer, size, &count, nullptr);
    transferred = count;
    return done != FALSE;
}

bool WriteFile(void* file, const void* buffer, std::uint32_t size, std::uint32_t& transferred) {
    DWORD count = 0;
    const BOOL done = ::WriteFile(file, buffer, size, &count, nullptr);
    // Handed out on failure too, so that the caller sees the count the system reported.
    transferred = count;
    return done != FALSE;
}

bool WriteAt(void* file, std::uint64_t offset, const void* buffer, std::uint32_t size,
             std::uint32_t& transferred) {
    // On a handle opened without FILE_FLAG_OVERLAPPED this record just carries the offset, and the
    // write is over when the call returns. That matters, as the record and the count live on this
    // stack frame. An offset of 0x100000010 is split into Offset 0x10 and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    const BOOL done = ::WriteFile(file, buffer, size, &count, &at);
    transferred = count;
    return done != FALSE;
}

// The size must not be below the file's present end: Windows moves the end down to a smaller
// allocation, which cuts data off.
bool SetAllocationSize(void* file, std::uint64_t size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation) !=
           FALSE;
}

// Unlike the system call of this name, which cuts or extends at the file position, this takes the
// end as an argument and needs no seek before it.
bool SetEndOfFile(void* file, std::uint64_t end) {
    FILE_END_OF_FILE_INFO info{};
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(end);
    return ::SetFileInformationByHandle(file, FileEndOfFileInfo, &info, sizeof info) != FALSE;
}

bool SetFilePosition(void* file, std::uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    // A position past the end is accepted and does not lengthen the file; a later write there
    // does.
    return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != FALSE;
}

bool GetFilePosition(void* file, std::uint64_t& offset) {
    LARGE_INTEGER at{};
    // A move by 0 from the current position changes nothing and reports where the file stands.
    // `offset` keeps its old value on failure.
    if (!::SetFilePointerEx(file, LARGE_INTEGER{}, &at, FILE_CURRENT)) {
        return false;
    }
    offset = static_cast<std::uint64_t>(at.QuadPart);
    return true;
}

bool CloseHandle(void* handle) {
    return ::CloseHandle(handle) != FALSE;
}

std::uint32_t GetFileType(void* file) {
    return ::GetFileType(file);
}

// The copy has a life of its own: closing it leaves the process's standard stream open.
void* DuplicateStdHandle(std::uint32_t which) {
    const HANDLE stream = ::GetStdHandle(which);
    if (stream == INVALID_HANDLE_VALUE) {
        return INVALID_HANDLE_VALUE;
    }
    // GetStdHandle does not count this as a failure and sets no error, so the null is turned into
    // the same answer as a failed call.
    if (stream == nullptr) {  // a program started without this stream
        ::SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE copy = INVALID_HANDLE_VALUE;
    const HANDLE process = ::GetCurrentProcess();
    // DUPLICATE_SAME_ACCESS makes the system ignore the access argument of 0; FALSE keeps the copy
    // from being inherited by child processes.
    if (!::DuplicateHandle(process, stream, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return INVALID_HANDLE_VALUE;
    }
    return copy;
}

bool IdentityOf(void* file, FileIdentity& identity) {
    // The 128-bit file id (Windows 8 on); Wine gives it for streams that it took over from a
    // Unix shell too, where GetFileInformationByHandle fails.
    FILE_ID_INFO id{};
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        identity.volume = id.VolumeSerialNumber;
        // The identifier is an array of 16 bytes: bytes 0 to 7 become the low half and 8 to 15 the
        // high one. memcpy asks no alignment of the array.
        std::memcpy(&identity.indexLow, id.FileId.Identifier, 8);
        std::memcpy(&identity.indexHigh, id.FileId.Identifier + 8, 8);
        return true;
    }
    // Reached when the system or file system gives no 128-bit id. If this fails too, `identity` is
    // left as the caller passed it.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information)) {
        return false;
    }
    identity.volume = information.dwVolumeSerialNumber;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Halves of 2 and 5 give 0x200000005.
    identity.indexLow =
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    identity.indexHigh = 0;
    return true;
}

bool IdentityOf(const char* path, FileIdentity& identity) {
    // Saved before WidePath, which may set an error itself. As it is put back on every way out, a
    // false result comes without a reason in the last error.
    const DWORD error = ::GetLastError();
    std::wstring wide;
    // FILE_FLAG_BACKUP_SEMANTICS lets the call open folders as well as files, and OPEN_EXISTING
    // keeps the look from creating anything.
    const HANDLE file =
        WidePath(path, wide)
            ? ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
            : INVALID_HANDLE_VALUE;
    bool found = false;
    if (file != INVALID_HANDLE_VALUE) {
        // A HANDLE is a void*, so this calls the overload for open files, not this one again.
        found = IdentityOf(file, identity);
        ::CloseHandle(file);
    }
    ::SetLastError(error);  // a look that leaves no trace
    return found;
}

// The handle must have been opened with DELETE access. Passing false takes an earlier mark back,
// so the file then survives its close.
bool SetDeleteOnClose(void* file, bool deletes) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deletes ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
}

std::uint32_t AttributesOf(void* file) {
    BY_HANDLE_FILE_INFORMATION information{};
    return ::GetFileInformationByHandle(file, &information) ? information.dwFileAttributes : 0;
}

bool SetAttributes(void* file, std::uint32_t attributes) {
    FILE_BASIC_INFO basic{};  // times of 0: as they are
    // Attributes of 0 likewise mean no change, so the 0 that AttributesOf gives on failure alters
    // nothing if passed on here.
    basic.FileAttributes = attributes;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

bool FlushFile(void* file) {
    return ::FlushFileBuffers(file) != FALSE;
}

std::uint32_t LinkCount(void* file) {
    BY_HANDLE_FILE_INFORMATION information{};
    // A file whose count cannot be had is taken to have a single name.
    return ::GetFileInformationByHandle(file, &information) ? information.nNumberOfLinks : 1;
}

namespace {

// The rename of the file at `from` over `to` with POSIX semantics (Windows 10 1809 on): a file
// that readers hold open, sharing its deletion, is replaced all the same, and they go on
// reading the earlier one. False where the system or the file system has no such rename.
// FileRenameInfoEx and its record, which the headers give only to programs for that version.
constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kReplaceIfExists = 0x1;
constexpr DWORD kPosixSemantics = 0x2;
// The system reads this record by its layout, so the order and types of the fields must stay.
// `fileName` is where a name of variable length begins, running on past the declared one element.
struct RenameInfoEx {
    DWORD flags;
    HANDLE rootDirectory;
    DWORD fileNameLength;
    WCHAR fileName[1];
};

bool RenameOverOpenFile(const std::wstring& from, const std::wstring& to) {
    // A rename through a handle needs DELETE access. Sharing all three uses lets this open succeed
    // beside other handles, provided their own share modes allow deletion.
    const HANDLE file = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Counted in bytes, without a terminator. For `C:\a` that is 8; on 64-bit Windows the record
    // takes 24, so the buffer has 32 and the name fills bytes 20 to 27.
    const std::size_t nameBytes = to.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(RenameInfoEx) + nameBytes);
    auto* rename = reinterpret_cast<RenameInfoEx*>(buffer.data());
    rename->flags = kReplaceIfExists | kPosixSemantics;
    rename->rootDirectory = nullptr;
    rename->fileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->fileName, to.data(), nameBytes);
    const bool renamed = ::SetFileInformationByHandle(file, kRenameInfoEx, rename,
                                                      static_cast<DWORD>(buffer.size())) != FALSE;
    ::CloseHandle(file);
    return renamed;
}

}  // namespace

// Take elapsed time as an unsigned 32-bit difference, which stays right across one wrap: from
// 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
std::uint32_t TickCount() {
    return ::GetTickCount();
}

void SleepFor(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

bool MoveReplacing(const char* from, const char* to) {
    std::wstring wideFrom;
    std::wstring wideTo;
    if (!WidePath(from, wideFrom) || !WidePath(to, wideTo)) {
        return false;
    }
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of becoming a
    // copy and a delete.
    if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) {
        return true;
    }
    // A reader of the earlier file may be in the way, where it lets the file be deleted.
    const DWORD error = ::GetLastError();
    // Other errors, such as a missing source, go back at once. If the second rename fails as well,
    // the caller still gets the first one's error, which is why it was saved.
    if (error == ERROR_ACCESS_DENIED && RenameOverOpenFile(wideFrom, wideTo)) {
        return true;
    }
    ::SetLastError(error);
    return false;
}

bool DeleteByName(const char* path) {
    std::wstring wide;
    // DeleteFileW refuses folders and read-only files, so a false result does not mean that the
    // name is gone.
    return WidePath(path, wide) && ::DeleteFileW(wide.c_str()) != FALSE;
}

bool Exists(const char* path) {
    const DWORD error = ::GetLastError();
    std::wstring wide;
    // Any failure counts as absence, a path that WidePath refuses or one whose attributes may not
    // be read included.
    const bool exists =
        WidePath(path, wide) && ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
    ::SetLastError(error);
    return exists;
}

std::string LongPathOf(const std::string& path) {
    const DWORD error = ::GetLastError();
    std::wstring wide;
    std::string longPath = path;
    if (WidePath(path.c_str(), wide)) {
        // Asked with no buffer, the call returns the length with the terminator; once it has
        // filled one, the length without it. "Document.kml" gives 13, then 12, hence `length - 1`.
        // If the name grows in between, the test fails and the given path is returned.
        const DWORD length = ::GetLongPathNameW(wide.c_str(), nullptr, 0);
        std::wstring longer(length, L'\0');
        if (length != 0 && ::GetLongPathNameW(wide.c_str(), longer.data(), length) == length - 1) {
            longer.pop_back();
            BOOL lossy = FALSE;
            const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, longer.c_str(), -1,
                                                   nullptr, 0, nullptr, &lossy);
            std::string narrow(static_cast<std::size_t>(std::max(size, 1)), '\0');
            if (size > 0 && !lossy &&
                ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, longer.c_str(), -1,
                                      narrow.data(), size, nullptr, nullptr) == size) {
                // The -1 source length counted the terminator in, which would otherwise stay as an
                // extra character of the string.
                narrow.pop_back();
                longPath = narrow;
            }
        }
    }
    ::SetLastError(error);
    return longPath;
}

std::string UpperCaseName(const std::string& name) {
    const DWORD error = ::GetLastError();
    std::wstring wide;
    std::string upper = name;
    // LCMapStringEx takes a source length of 0 for an error, so an empty name comes back as it is,
    // as does one that WidePath refuses.
    if (WidePath(name.c_str(), wide) && !wide.empty()) {
        std::wstring mapped(wide.size(), L'\0');
        // This mapping goes unit by unit, so the result must be as long as the source; another
        // count is treated as failure.
        if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(),
                            static_cast<int>(wide.size()), mapped.data(),
                            static_cast<int>(mapped.size()), nullptr, nullptr,
                            0) == static_cast<int>(mapped.size())) {
            // Measured afresh, because capitals may take a different number of bytes. The explicit
            // length leaves the terminator out, so nothing is popped afterwards as in LongPathOf.
            const int size =
                ::WideCharToMultiByte(CP_ACP, 0, mapped.c_str(), static_cast<int>(mapped.size()),
                                      nullptr, 0, nullptr, nullptr);
            std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
            if (size > 0 &&
                ::WideCharToMultiByte(CP_ACP, 0, mapped.c_str(), static_cast<int>(mapped.size()),
                                      narrow.data(), size, nullptr, nullptr) == size) {
                upper = narrow;
            }
        }
    }
    ::SetLastError(error);
    return upper;
}

bool IsFolder(const char* path) {
    const DWORD error = ::GetLastError();
    std::wstring wide;
    const DWORD attributes =
        WidePath(path, wide) ? ::GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
    ::SetLastError(error);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit among them; without the first
    // test a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// The system runs this on a thread of its own while the program goes on. TerminateProcess runs no
// destructors or exit handlers, so nothing that must happen on Ctrl+C may rely on them.
BOOL WINAPI EndTheProcess(DWORD /*event*/) {
    // The system closes every handle: a document's new file goes with its own.
    ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

// Handlers are called last registered first: one added after this that returns TRUE would keep the
// process alive.
void EndOnConsoleControl() {
    ::SetConsoleCtrlHandler(EndTheProcess, TRUE);
}

// The last error belongs to the calling thread and later system calls may overwrite it, so read it
// before anything else.
std::uint32_t GetLastError() {
    return ::GetLastError();
}

void SetLastError(std::uint32_t code) {
    ::SetLastError(code);
}

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is really the address of a pointer, cast to char*;
// the system stores there a block that the caller frees with LocalFree. A result of 0 is failure.
std::uint32_t SystemMessage(std::uint32_t flags, const void* source, std::uint32_t messageId,
                            std::uint32_t languageId, char* buffer, std::uint32_t size,
                            va_list* arguments) {
    return ::FormatMessageA(flags, source, messageId, languageId, buffer, size, arguments);
}

void* LocalAlloc(std::size_t size) {
    // LMEM_FIXED makes the returned value a plain pointer, usable without locking. The bytes are
    // not initialised.
    return ::LocalAlloc(LMEM_FIXED, size);
}

void* LocalFree(void* memory) {
    // Null means success here; on failure the system gives the same pointer back.
    return ::LocalFree(memory);
}

std::uint32_t ModuleFileName(void* module, char* buffer, std::uint32_t size) {
    // A null module means the program itself. A result equal to `size` means that the path was cut
    // to fit.
    return ::GetModuleFileNameA(static_cast<HMODULE>(module), buffer, size);
}

namespace {

bool WriteToConsole(HANDLE console, const char* utf8, std::size_t size) {
    const int length = static_cast<int>(size);
    // Empty text measures as 0, so the loop below does not run and the result is true.
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8, length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, length, text.data(), wide);
    constexpr std::size_t kPiece = 8192;  // what every console takes in one call
    // Text of 10000 units goes out as 8192 and then 1808, if the console takes each piece whole.
    for (std::size_t done = 0; done < text.size();) {
        std::size_t piece = std::min(text.size() - done, kPiece);
        // If the unit at index 8191 opens a pair, 8191 units go now and the pair starts the next
        // piece. The test for more than 1 keeps a lone surrogate from making an empty piece, which
        // would count as a failure.
        if (piece > 1 && IS_HIGH_SURROGATE(text[done + piece - 1])) {
            --piece;  // a pair of surrogates is one character, written in one piece
        }
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + done, static_cast<DWORD>(piece), &written,
                             nullptr) ||
            written == 0) {
            return false;
        }
        // Moves on by what was taken, not by what was offered, so a short write is continued.
        done += written;
    }
    return true;
}

}  // namespace

bool WriteStandardText(std::uint32_t which, const char* utf8, std::size_t size) {
    const HANDLE stream = ::GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode = 0;
    // The call succeeds just for consoles, so it serves as the test for one; the mode itself is
    // not used.
    if (::GetConsoleMode(stream, &mode)) {
        return WriteToConsole(stream, utf8, size);
    }
    for (std::size_t done = 0; done < size;) {
        DWORD written = 0;
        // At most 1 MiB a call, which also keeps the cast to 32 bits from losing part of a larger
        // size: 2.5 MiB goes as 1, 1 and 0.5.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
        // A write that succeeds with 0 bytes would repeat for ever, so it is taken as failure.
        if (!::WriteFile(stream, utf8 + done, piece, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

unsigned ConsoleColumns(void* handle) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(handle, &info)) {
        return 0;
    }
    // Both edges belong to the window, hence the 1: columns 0 to 119 make 120. It is the visible
    // width, not that of the screen buffer, which may be wider.
    return static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1);
}

bool EnableConsoleEscapes(void* handle) {
    DWORD mode = 0;
    if (!::GetConsoleMode(handle, &mode)) {
        return false;
    }
    // The flag is added to the present mode so that the console's other settings stay. A console
    // that does not know the flag refuses the call, and the caller gets false.
    return ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != FALSE;
}

}  // namespace kernel::win32
