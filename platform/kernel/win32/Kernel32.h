#pragma once
// The real kernel32 calls, under names of their own and in plain C++ types. <windows.h> and the
// layer's own Win32 names cannot meet in one source file (both define DWORD, HANDLE and the
// error codes), so the layer's functions reach the system through these.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kernel::win32 {

void* OpenByName(const char* path, std::uint32_t access, std::uint32_t shareMode,
                 std::uint32_t disposition, std::uint32_t flagsAndAttributes);
// The size of the file in two halves; false with the last error set when it cannot be had.
bool GetFileSize(void* file, std::uint32_t& low, std::uint32_t& high);
bool ReadFile(void* file, void* buffer, std::uint32_t size, std::uint32_t& transferred);
bool WriteFile(void* file, const void* buffer, std::uint32_t size, std::uint32_t& transferred);
// A write at `offset`, which leaves the file position after the bytes written.
bool WriteAt(void* file, std::uint64_t offset, const void* buffer, std::uint32_t size,
             std::uint32_t& transferred);
// Disk space for the file's first `size` bytes, its end unchanged; false where the file system
// or the system does not reserve (Wine has no allocation sizes).
bool SetAllocationSize(void* file, std::uint64_t size);
bool SetEndOfFile(void* file, std::uint64_t end);
bool SetFilePosition(void* file, std::uint64_t offset);
bool GetFilePosition(void* file, std::uint64_t& offset);
bool CloseHandle(void* handle);
std::uint32_t GetFileType(void* file);
// A new handle on the standard stream, or INVALID_HANDLE_VALUE with the last error set.
void* DuplicateStdHandle(std::uint32_t which);

// What names one file whatever the path to it: its volume and its index there.
struct FileIdentity {
    std::uint64_t volume = 0;  // 0: not known (Wine gives none for a stream of a Unix shell)
    std::uint64_t indexLow = 0;
    std::uint64_t indexHigh = 0;
    // The same index on the same volume, or on one of them not known: a stream of unknown
    // volume is taken for the file of its index, so as to refuse rather than overwrite.
    bool SameFileAs(const FileIdentity& other) const {
        return indexLow == other.indexLow && indexHigh == other.indexHigh &&
               (volume == other.volume || volume == 0 || other.volume == 0);
    }
};
bool IdentityOf(void* file, FileIdentity& identity);
// The identity of the file at `path`, found without opening it for reading or writing (so
// without meeting any share mode); false when there is no such file.
bool IdentityOf(const char* path, FileIdentity& identity);

// For a document's new file: whether closing the file's last handle, or the end of the
// process however it ends, deletes it; its data to the disk; the number of its hard links.
bool SetDeleteOnClose(void* file, bool deletes);
// A file's attributes (FILE_ATTRIBUTE_*), 0 when they cannot be had; and new ones for it.
std::uint32_t AttributesOf(void* file);
bool SetAttributes(void* file, std::uint32_t attributes);
bool FlushFile(void* file);
std::uint32_t LinkCount(void* file);
// Renames `from` over `to`, the rename written through to the disk.
bool MoveReplacing(const char* from, const char* to);
bool DeleteByName(const char* path);
// Whether anything of that name is there, and whether it is a folder.
bool Exists(const char* path);
bool IsFolder(const char* path);
// The path with each name of a file or folder that is there in its long form, as Windows
// keeps it (a short name "DOCUME~1.KML" as "Document.kml"); as given where that cannot be had.
std::string LongPathOf(const std::string& path);
// A name in capitals by the system's own case rules, whatever the user's locale, so that two
// names that its file systems take for one are one (the letters of every script, not ASCII's
// alone); as given where that cannot be had.
std::string UpperCaseName(const std::string& name);
// Milliseconds since the system started, which wrap around; a sleep.
std::uint32_t TickCount();
void SleepFor(std::uint32_t milliseconds);

// Ctrl+C, Ctrl+Break and the closing of the console end the process at once with
// STATUS_CONTROL_C_EXIT: no document of this run is left, and no success is reported.
void EndOnConsoleControl();

std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

std::uint32_t SystemMessage(std::uint32_t flags, const void* source, std::uint32_t messageId,
                            std::uint32_t languageId, char* buffer, std::uint32_t size,
                            va_list* arguments);
void* LocalAlloc(std::size_t size);
void* LocalFree(void* memory);

std::uint32_t ModuleFileName(void* module, char* buffer, std::uint32_t size);

// Writes text to the standard stream `which` (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) as its
// reader reads it: to a console as UTF-16 characters, whatever the console's code page, and
// elsewhere as the bytes given. False when it could not all be written.
bool WriteStandardText(std::uint32_t which, const char* utf8, std::size_t size);

// The console behind a standard handle, if it is one: its width in columns (0 for none), and
// whether it was made to understand the terminal's escape sequences.
unsigned ConsoleColumns(void* handle);
bool EnableConsoleEscapes(void* handle);

}  // namespace kernel::win32
