/*
 * Stands a named pipe in for a log file, so that a reader of it stays in mid-run until the test
 * lets it go. WaitUntilHeld opens the write end, then polls until opening the KML file fails with
 * a sharing violation. Finish writes the last bytes and closes the write end, which gives the
 * reader its end of file. The destructor finishes with no bytes before it removes the pipe.
 */
#include "tests/PipeLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"

namespace testing_support {

PipeLog::PipeLog(std::string path) : m_path(std::move(path)) {
    EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0) << m_path;
}

PipeLog::~PipeLog() {
    Finish("");
    std::filesystem::remove(m_path);
}

void PipeLog::WaitUntilHeld(const std::string& kml) {
    // Blocks until something has the pipe open for reading, so the run must already be started or
    // start on its own.
    m_writer = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(m_writer, 0) << m_path;
    for (int i = 0; i < 1000; ++i) {
        const HANDLE h = CreateFileA(kml.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
            return;
        }
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
        // A KML file that is not there yet is held by the name that a run will give it.
        const HANDLE document = kernel::CreateDocumentFile(kml.c_str(), kernel::PipeReader::Wait);
        if (document == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
            return;
        }
        CloseHandle(document);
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
