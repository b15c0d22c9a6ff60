#pragma once

namespace convert {

// Which file a failure of the conversion is about.
enum class FailedFile { Log, Document };

// Where the conversion reports a failure, as it happens: the thread's last error says why.
// The conversion shows nothing itself; the dialog shows the system's text in a box.
class ErrorSink {
public:
    virtual void ReportLastError(FailedFile file) = 0;

protected:
    ~ErrorSink() = default;
};

}  // namespace convert
