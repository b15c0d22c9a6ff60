#pragma once
// Real files for the tests: a private temporary folder, removed with everything in it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/FileApi.h"

namespace testing_support {

class TempDir {
public:
    TempDir();
    explicit TempDir(const std::filesystem::path& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of `name` inside the folder, as a string for CreateFileA.
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// The first group of every match of the regular expression `pattern` in `text`, in order.
std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern);

// The two opens of the Convert command: the log for reading, shared for reading only; the KML
// file created or emptied, not shared.
HANDLE OpenLog(const std::string& path, DWORD flags = FILE_ATTRIBUTE_READONLY);
HANDLE CreateKml(const std::string& path);

// A symbolic link at `link` to `target`; false where the system makes none (Wine does not, and
// Windows only with a privilege), and the tests go on without it.
bool MakeSymbolicLink(const std::string& target, const std::string& link);

void SetEnvironment(const char* name, const char* value);

// The system's text for an error code, as ReportLastError shows it (with its line end): the
// layer's own on Linux, the system's on Windows.
std::string SystemText(DWORD code);

}  // namespace testing_support
