#pragma once
// Win32 file handles over POSIX file descriptors.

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

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Share modes hold between the handles of this process, compared by device and inode, so a
// second path to an open file (a link, "./", another letter case) meets the same checks.
// A directory opens only with FILE_FLAG_BACKUP_SEMANTICS, as on Windows.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

// Without lpFileSizeHigh a file of 4 GiB or more fails with ERROR_FILE_TOO_LARGE instead of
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
