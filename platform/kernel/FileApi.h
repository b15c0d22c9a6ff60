#pragma once
// Win32 file handles: our own over POSIX file descriptors on Linux (posix/), the system's on
// Windows (win32/). What the notes below promise holds on both.

#include "platform/kernel/WinError.h"
#include "platform/kernel/WinTypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;

inline constexpr DWORD FILE_TYPE_UNKNOWN = 0x0000;
inline constexpr DWORD FILE_TYPE_DISK = 0x0001;
inline constexpr DWORD FILE_TYPE_CHAR = 0x0002;
inline constexpr DWORD FILE_TYPE_PIPE = 0x0003;

inline constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
inline constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Share modes hold between the handles of this process (on Linux compared by device and inode),
// so a second path to an open file (a link, "./", another letter case) meets the same checks,
// and between processes (on Linux through advisory locks that our programs take).
// A directory opens only with FILE_FLAG_BACKUP_SEMANTICS, as on Windows.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

// Without lpFileSizeHigh a file of 4 GiB or more fails with ERROR_FILE_OVER_4_GB instead of
// giving its size cut to 32 bits. A size of exactly INVALID_FILE_SIZE succeeds with the last
// error set to NO_ERROR, as on Windows.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);

// Both transfer every byte asked for, retrying short transfers and interrupted calls; ReadFile
// stops early only at the end of the file. On failure the count holds what was transferred.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);

BOOL CloseHandle(HANDLE hObject);

// FILE_TYPE_DISK for files and folders, FILE_TYPE_CHAR for terminals and other character
// devices, FILE_TYPE_PIPE for pipes and sockets; FILE_TYPE_UNKNOWN with an error otherwise.
DWORD GetFileType(HANDLE hFile);

// A handle on a standard stream, open for reading (input) or writing (output, error) and
// shared for both. It takes part in share modes like a file that was opened by name, so a
// standard stream redirected to an open log cannot overwrite it: that fails with
// ERROR_SHARING_VIOLATION. Each call gives a new handle on a duplicate of the descriptor;
// CloseHandle closes the duplicate and leaves the stream open.
HANDLE GetStdHandle(DWORD nStdHandle);

namespace kernel {

// True when both handles are on one file on disk, whatever named them (a path, a standard
// stream as inherited). Terminals, pipes and devices are never the same file: reading a
// terminal while writing to it is no harm.
bool SameDiskFile(HANDLE first, HANDLE second);

}  // namespace kernel
