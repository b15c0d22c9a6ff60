// console-screen CODE_PAGE SCREEN_FILE PROGRAM [ARGUMENT...]: runs the program in a console of
// its own whose output code page is CODE_PAGE, then writes what the console's screen shows,
// read back as characters, into SCREEN_FILE as UTF-8, a line for each row that is not blank.
// Exits with the program's exit code. The console is what a user in cmd.exe looks at: what the
// program wrote, as the console drew it. A tool of the Windows tests (tests/windows), on the
// system's own calls alone.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring Quoted(const wchar_t* argument) {
    std::wstring quoted = L"\"";
    for (const wchar_t* c = argument; *c != L'\0'; ++c) {
        if (*c == L'"') {
            quoted += L'\\';
        }
        quoted += *c;
    }
    return quoted + L"\"";
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs("usage: console-screen CODE_PAGE SCREEN_FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 125;
    }
    FreeConsole();
    if (!AllocConsole()) {
        return 126;
    }
    const UINT codePage = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10));
    if (!SetConsoleOutputCP(codePage) || !SetConsoleCP(codePage)) {
        return 126;
    }
    std::wstring commandLine;
    for (int i = 3; i < argc; ++i) {
        commandLine += (i > 3 ? L" " : L"") + Quoted(argv[i]);
    }
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE keyboard =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE output = nullptr;
    HANDLE error = nullptr;
    HANDLE input = nullptr;
    const HANDLE self = GetCurrentProcess();
    DuplicateHandle(self, screen, self, &output, 0, TRUE, DUPLICATE_SAME_ACCESS);
    DuplicateHandle(self, screen, self, &error, 0, TRUE, DUPLICATE_SAME_ACCESS);
    DuplicateHandle(self, keyboard, self, &input, 0, TRUE, DUPLICATE_SAME_ACCESS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return 127;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen, &info)) {
        return 126;
    }
    std::string shown;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                    &read);
        std::wstring line = row.substr(0, read);
        line.erase(line.find_last_not_of(L' ') + 1);
        if (!line.empty()) {
            shown += Utf8(line) + "\n";
        }
    }
    FILE* file = _wfopen(argv[2], L"wb");
    if (file == nullptr) {
        return 126;
    }
    std::fwrite(shown.data(), 1, shown.size(), file);
    std::fclose(file);
    return static_cast<int>(exitCode);
}
