#pragma once
// The program's own file and the terminal behind a standard handle.

#include <string_view>

#include "platform/kernel/WinTypes.h"

using HMODULE = void*;

// The path of the program file when hModule is null; 0 with the last error set on failure.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

namespace kernel {

// True when the handle is a terminal that draws "\r" and "\033[K" as a terminal does (the
// Windows console is asked to, first).
bool IsTerminalWithEscapes(HANDLE handle);
// The terminal's width in columns, or 0 when the handle is no terminal.
unsigned TerminalColumns(HANDLE handle);

// Writes UTF-8 text to the standard stream `which` (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) as
// its reader reads it: to a Windows console as characters (WriteConsoleW), so that any name
// reads right whatever the console's code page; to a file, a pipe or a terminal as UTF-8
// bytes, each "\n" as Windows' "\r\n" on Windows. False when it could not be written.
bool WriteStandardText(DWORD which, std::string_view text);

// Called first in main: a standard stream that the program was started without (a descriptor
// 0, 1 or 2 that a shell closed) is held open on the null device, as in the system's own
// tools, so that no file the program opens takes its place and is then written as standard
// output. GetStdHandle fails for such a stream with ERROR_INVALID_HANDLE.
void HoldClosedStandardStreams();

// Called first in a console program: Ctrl+C, Ctrl+Break and closing the console window end the
// process at once with a status that is no success, and no document of the run is left (on
// Windows; on Linux the signals end it so as they stand, DocumentFile.h).
void EndOnConsoleInterrupt();

}  // namespace kernel
