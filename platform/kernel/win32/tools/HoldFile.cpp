// hold-file SHARE PATH SECONDS: opens the file at PATH for reading, sharing it as SHARE says
// ("-" nothing, or the letters r, w and d: read, write, delete), as a viewer or an editor that
// has it open would, prints "held" once it has it, and holds it for SECONDS, reading it now and
// then. Exits with 1 when the file cannot be opened. A tool of the Windows tests
// (tests/windows), on the system's own calls alone.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: hold-file SHARE PATH SECONDS\n", stderr);
        return 2;
    }
    DWORD share = 0;
    for (const wchar_t* c = argv[1]; *c != L'\0'; ++c) {
        share |= *c == L'r'   ? FILE_SHARE_READ
                 : *c == L'w' ? FILE_SHARE_WRITE
                 : *c == L'd' ? FILE_SHARE_DELETE
                              : 0;
    }
    const HANDLE file = CreateFileW(argv[2], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-file: cannot open it: error %lu\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + static_cast<DWORD>(_wtoi(argv[3])) * 1000;
    char buffer[4096];
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        DWORD got = 0;
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        ReadFile(file, buffer, sizeof buffer, &got, nullptr);
        Sleep(50);
    }
    CloseHandle(file);
    return 0;
}
