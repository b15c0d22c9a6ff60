/*
 * Passes process and console requests on to the win32 layer, adding only small steps of its own,
 * such as the line ends of standard text.
 */
#include "platform/kernel/ProcessApi.h"

#include <string>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/win32/Kernel32.h"

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    return kernel::win32::ModuleFileName(hModule, lpFilename, nSize);
}

namespace kernel {

bool IsTerminalWithEscapes(HANDLE handle) {
    // The type check comes first, so a file or pipe never reaches EnableConsoleEscapes.
    return GetFileType(handle) == FILE_TYPE_CHAR && win32::EnableConsoleEscapes(handle);
}

unsigned TerminalColumns(HANDLE handle) {
    return win32::ConsoleColumns(handle);
}

bool WriteStandardText(DWORD which, std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        // Each '\n' goes out as "\r\n": the 4 bytes "a\nb\n" become 6.
        if (c == '\n') {
            lines += '\r';
        }
        lines += c;
    }
    return win32::WriteStandardText(which, lines.data(), lines.size());
}

// Windows gives a process started without a stream no handle for it, and GetStdHandle says so.
void HoldClosedStandardStreams() {}

void EndOnConsoleInterrupt() {
    win32::EndOnConsoleControl();
}

}  // namespace kernel
