#pragma once
// Real files for the tests: a private temporary folder, removed with everything in it.

#include <filesystem>
#include <string>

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

// The two opens of the Convert command: the log for reading, shared for reading only; the KML
// file created or emptied, not shared.
HANDLE OpenLog(const std::string& path, DWORD flags = FILE_ATTRIBUTE_READONLY);
HANDLE CreateKml(const std::string& path);

}  // namespace testing_support
