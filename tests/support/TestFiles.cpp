/*
 * Gives the tests real files: a temporary folder of their own, whole-file reads and writes, and
 * the handles that a conversion works on. Helpers for links, environment variables and system
 * error texts hide the differences between Windows and Linux. What a test cannot go on without is
 * reported by an exception.
 */
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <stdexcept>

#include "platform/kernel/SystemMessages.h"

namespace testing_support {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
    // A new folder of a random name: create_directory fails on one that exists.
    std::random_device random;
    // False means that the name is taken, and the next attempt draws another. Any other error,
    // such as a missing parent, throws from create_directory at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "ostrel-test-%08x", static_cast<unsigned>(random()));
        if (std::filesystem::create_directory(parent / name)) {
            m_path = parent / name;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + parent.string());
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since writing to a stream that did not open fails too.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

HANDLE OpenLog(const std::string& path, DWORD flags) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

HANDLE CreateKml(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool MakeSymbolicLink(const std::string& target, const std::string& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
#if defined(_WIN32)
    return !error;
#else
    if (error) {
        throw std::runtime_error("cannot make the link " + link);
    }
    return true;
#endif
}

void SetEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

std::string SystemText(DWORD code) {
    LPSTR text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // The text is copied before LocalFree releases the buffer that FormatMessageA allocated.
    std::string result = length != 0 ? std::string(text, length) : std::string();
    LocalFree(text);
    return result;
}

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        // Group 1 is taken, so `pattern` needs a capturing group.
        found.push_back((*it)[1]);
    }
    return found;
}

}  // namespace testing_support
