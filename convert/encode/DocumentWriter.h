#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/base/ErrorSink.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// Where a writer's fragments go instead of straight into the file: a container that encodes
// them. False when a write failed, with the thread's last error set.
class DocumentSink {
public:
    virtual bool Write(std::string_view bytes) = 0;
    // A file that goes beside the document, where the sink is an archive: false elsewhere.
    virtual bool Attach(std::string_view, std::string) { return false; }

protected:
    ~DocumentSink() = default;
};

// Writes a document fragment by fragment, into its file or a sink that encodes it (an
// archive). After the first failed write it is reported and every later fragment is dropped,
// so that a full disk gives one report, not one per line.
class DocumentWriter {
public:
    explicit DocumentWriter(ErrorSink& errors, DocumentSink* sink = nullptr)
        : m_errors(errors), m_sink(sink) {}

    bool Failed() const { return m_failed; }
    // Asks `stop` now and then between fragments (every few milliseconds of writing); once it
    // says true, every later fragment is dropped as after a failure, without a report.
    void StopWhen(const std::function<bool()>* stop) { m_stop = stop; }
    bool CutShort() const { return m_cutShort; }

    // One fragment, with one WriteFile call (or into the sink): the byte count WriteFile
    // reported.
    DWORD WriteFragment(HANDLE hFile, std::string_view fragment);
    // A file beside the document, where it goes into an archive (ZipArchive); false where not.
    bool Attach(std::string_view name, std::string bytes) {
        return m_sink != nullptr && m_sink->Attach(name, std::move(bytes));
    }
    // Reports a failure of the sink's own (after the last fragment, say), once.
    void Fail();

private:
    ErrorSink& m_errors;
    DocumentSink* m_sink;
    bool m_failed = false;
    const std::function<bool()>* m_stop = nullptr;
    std::uint32_t m_sinceAsked = 0;
    bool m_cutShort = false;
};

}  // namespace convert
