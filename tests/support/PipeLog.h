#pragma once
// A log that is a named pipe: a conversion of it holds its KML file until the pipe's writer,
// the test, has written the log and gone. Linux only.

#include <string>

namespace testing_support {

class PipeLog {
public:
    explicit PipeLog(std::string path);
    ~PipeLog();
    PipeLog(const PipeLog&) = delete;
    PipeLog& operator=(const PipeLog&) = delete;

    // Waits for the conversion to open the log, then until it holds `kml`: until a lock is
    // held on that file, or on its folder while the file is not there yet.
    void WaitUntilHeld(const std::string& kml);

    // Writes the log and ends it.
    void Finish(const std::string& bytes);

private:
    std::string m_path;
    int m_writer = -1;
};

}  // namespace testing_support
