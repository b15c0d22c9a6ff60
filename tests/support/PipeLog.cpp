#include "tests/support/PipeLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

// Whether some open file description holds a lock on the file at `path`. A run holds one on
// its KML file, or, while there is none yet, on the folder where it will be named. Looking in
// /proc/locks takes no lock of our own, so the look cannot be what refuses the run.
bool SomeoneLocks(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    char device[40];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            if (field == device) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

PipeLog::PipeLog(std::string path) : m_path(std::move(path)) {
    EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0) << m_path;
}

PipeLog::~PipeLog() {
    Finish("");
    std::filesystem::remove(m_path);
}

void PipeLog::WaitUntilHeld(const std::string& kml) {
    m_writer = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(m_writer, 0) << m_path;
    const std::string folder = std::filesystem::path(kml).parent_path().string();
    for (int i = 0; i < 2000; ++i) {
        if (SomeoneLocks(kml) || (!std::filesystem::exists(kml) && SomeoneLocks(folder))) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << kml << " was never held";
}

void PipeLog::Finish(const std::string& bytes) {
    if (m_writer >= 0) {
        EXPECT_EQ(write(m_writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(m_writer);
        m_writer = -1;
    }
}

}  // namespace testing_support
