#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/ErrorSink.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// The camera's texts, as the dialog's fields hold them after the Convert command's bounds.
struct ViewTexts {
    std::string_view range;
    std::string_view tilt;
    std::string_view heading;
};

// Where a writer's fragments go instead of straight into the file: a container that encodes
// them. False when a write failed, with the thread's last error set.
class FragmentSink {
public:
    virtual bool Write(std::string_view bytes) = 0;
    // A file that goes beside the document, where the sink is an archive: false elsewhere.
    virtual bool Attach(std::string_view, std::string) { return false; }

protected:
    ~FragmentSink() = default;
};

// The KML writer: one fragment per operation, each written with one WriteFile call, and each
// returning the byte count that WriteFile reported. Coordinates are the position texts of the
// log, turned into decimal degrees here. After the first failed write it is reported and
// every later fragment is dropped, until Reset, so that a full disk gives one report, not one
// per line.
class FragmentWriter {
public:
    explicit FragmentWriter(ErrorSink& errors, FragmentSink* sink = nullptr)
        : m_errors(errors), m_sink(sink) {}

    void Reset() { m_failed = false; }
    bool Failed() const { return m_failed; }
    // Asks `stop` now and then between fragments (every few milliseconds of writing); once it
    // says true, every later fragment is dropped as after a failure, without a report.
    void StopWhen(const std::function<bool()>* stop) { m_stop = stop; }
    bool CutShort() const { return m_cutShort; }

    DWORD WriteKmlHeader(HANDLE hFile, std::string_view inputFile);
    DWORD WriteStyles(HANDLE hFile);
    DWORD WriteFolderOpen(HANDLE hFile, std::string_view name, std::string_view description);
    DWORD WritePointPlacemark(HANDLE hFile, std::string_view name, std::string_view longitude,
                              std::string_view latitude);
    DWORD WritePathPlacemarkOpen(HANDLE hFile, std::string_view name);
    DWORD WriteLookAt(HANDLE hFile, std::string_view longitude, std::string_view latitude,
                      const ViewTexts& view);
    DWORD WriteLineStringOpen(HANDLE hFile);
    DWORD WriteCoordinate(HANDLE hFile, std::string_view longitude, std::string_view latitude,
                          std::string_view height);
    // The same from positions already in decimal degrees.
    DWORD WritePointPlacemark(HANDLE hFile, std::string_view name, double longitude,
                              double latitude);
    DWORD WriteLookAt(HANDLE hFile, double longitude, double latitude, const ViewTexts& view);
    DWORD WriteCoordinate(HANDLE hFile, double longitude, double latitude, std::string_view height);
    DWORD WriteLineStringClose(HANDLE hFile);
    DWORD WritePlacemarkClose(HANDLE hFile);
    DWORD WriteDocumentClose(HANDLE hFile);

    // Any other document's fragment, under the same rules.
    DWORD WriteFragment(HANDLE hFile, std::string_view fragment);
    // A file beside the document, where it goes into an archive (KmzArchive); false where not.
    bool Attach(std::string_view name, std::string bytes) {
        return m_sink != nullptr && m_sink->Attach(name, std::move(bytes));
    }
    // Reports a failure of the sink's own (after the last fragment, say), once.
    void Fail();

private:
    ErrorSink& m_errors;
    FragmentSink* m_sink;
    bool m_failed = false;
    const std::function<bool()>* m_stop = nullptr;
    std::uint32_t m_sinceAsked = 0;
    bool m_cutShort = false;
};

}  // namespace convert
