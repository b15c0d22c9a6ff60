#pragma once

#include <optional>
#include <string>

#include "convert/base/ErrorSink.h"
#include "convert/base/RunCounts.h"
#include "convert/runs/LiveTrack.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// The run's failures: the first one's code, for one message.
class Failures final : public ErrorSink {
public:
    void ReportLastError(FailedFile) override {
        if (!m_error) {
            m_error = GetLastError();
        }
    }
    std::optional<DWORD> Take() {
        const std::optional<DWORD> error = m_error;
        m_error.reset();
        return error;
    }

private:
    std::optional<DWORD> m_error;
};

// What became of one write of the document.
enum class WriteOutcome { Written, Held, CutShort, Failed };

// The follow's document, written whole again each time; a reader that holds the earlier one
// where the system lets it block the replacement (Windows) only delays it.
class DocumentWrites {
public:
    DocumentWrites(const std::string& kml, LiveTrack& track, Failures& failures)
        : m_kml(kml), m_track(track), m_failures(failures) {}

    WriteOutcome Write();

    DWORD Error() const { return m_error; }
    unsigned TimesHeld() const { return m_held; }
    const RunCounts& Written() const { return m_written; }

private:
    const std::string& m_kml;
    LiveTrack& m_track;
    Failures& m_failures;
    RunCounts m_written;
    DWORD m_error = NO_ERROR;
    unsigned m_held = 0;
};

}  // namespace convert
