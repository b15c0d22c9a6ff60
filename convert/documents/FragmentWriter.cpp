// The KML writer. Fragments without placeholders are written straight from their templates.

#include "convert/documents/FragmentWriter.h"

#include "convert/documents/FormatFragment.h"
#include "convert/documents/KmlTemplates.h"
#include "convert/read/NmeaToDegrees.h"
#include "platform/kernel/FileApi.h"

namespace convert {

// Every other write method ends here, so the stop question, the drop after a failure and the
// choice between sink and file hold for all of them. The result is 0 for a dropped fragment, and
// with a sink `hFile` is not used.
DWORD FragmentWriter::WriteFragment(HANDLE hFile, std::string_view fragment) {
    // A few thousand fragments take well under a millisecond.
    constexpr std::uint32_t kFragmentsBetweenQuestions = 4096;
    // The null test comes first, so fragments are counted only while a stop question is set. The
    // 4096th call asks, then the 8192nd, and so on.
    if (m_stop != nullptr && ++m_sinceAsked >= kFragmentsBetweenQuestions) {
        m_sinceAsked = 0;
        // After a failure the question is not asked again. A stop sets `m_failed` directly instead
        // of through Fail, so nothing is reported, and `m_cutShort` tells it from an error.
        if (!m_failed && (*m_stop)()) {
            m_failed = true;
            m_cutShort = true;
        }
    }
    // This stands after the question, so the very fragment on which the stop is noticed is dropped
    // too.
    if (m_failed) {
        return 0;
    }
    DWORD bytesWritten = 0;
    if (m_sink != nullptr) {
        if (m_sink->Write(fragment)) {
            // The count is that of the text handed over, not of what the sink makes of it.
            bytesWritten = static_cast<DWORD>(fragment.size());
        } else {
            Fail();
        }
    } else if (!WriteFile(hFile, fragment.data(), static_cast<DWORD>(fragment.size()),
                          &bytesWritten, nullptr)) {
        // Nothing may come between the failed write and this call, as the report takes the
        // thread's last error.
        Fail();
    }
    return bytesWritten;
}

void FragmentWriter::Fail() {
    // Only the change from working to failed reports, so a second call is harmless.
    if (!m_failed) {
        m_failed = true;
        m_errors.ReportLastError(FailedFile::Document);
    }
}

DWORD FragmentWriter::WriteKmlHeader(HANDLE hFile, std::string_view inputFile) {
    Fragment buf;
    FormatFragment(buf, kHeader, {inputFile});
    return WriteFragment(hFile, buf.View());
}

DWORD FragmentWriter::WriteStyles(HANDLE hFile) {
    return WriteFragment(hFile, kStyles);
}

DWORD FragmentWriter::WriteFolderOpen(HANDLE hFile, std::string_view name,
                                      std::string_view description) {
    Fragment buf;
    FormatFragment(buf, kFolderOpen, {name, description});
    return WriteFragment(hFile, buf.View());
}

DWORD FragmentWriter::WritePointPlacemark(HANDLE hFile, std::string_view name,
                                          std::string_view longitude, std::string_view latitude) {
    // The text form only converts, then calls the form for degrees, so both inputs give the same
    // fragment.
    return WritePointPlacemark(hFile, name, NmeaToDegrees(longitude), NmeaToDegrees(latitude));
}

DWORD FragmentWriter::WritePointPlacemark(HANDLE hFile, std::string_view name, double longitude,
                                          double latitude) {
    Fragment buf;
    FormatFragment(buf, kPointPlacemark, {name, longitude, latitude});
    return WriteFragment(hFile, buf.View());
}

DWORD FragmentWriter::WritePathPlacemarkOpen(HANDLE hFile, std::string_view name) {
    Fragment buf;
    FormatFragment(buf, kPathPlacemarkOpen, {name});
    return WriteFragment(hFile, buf.View());
}

DWORD FragmentWriter::WriteLookAt(HANDLE hFile, std::string_view longitude,
                                  std::string_view latitude, const ViewTexts& view) {
    return WriteLookAt(hFile, NmeaToDegrees(longitude), NmeaToDegrees(latitude), view);
}

DWORD FragmentWriter::WriteLookAt(HANDLE hFile, double longitude, double latitude,
                                  const ViewTexts& view) {
    Fragment buf;
    // Values fill the template by position: range, tilt, heading here, while the KML 2.2 template
    // takes heading first.
    FormatFragment(buf, kLookAt, {longitude, latitude, view.range, view.tilt, view.heading});
    return WriteFragment(hFile, buf.View());
}

DWORD FragmentWriter::WriteLineStringOpen(HANDLE hFile) {
    return WriteFragment(hFile, kLineStringOpen);
}

DWORD FragmentWriter::WriteCoordinate(HANDLE hFile, std::string_view longitude,
                                      std::string_view latitude, std::string_view height) {
    return WriteCoordinate(hFile, NmeaToDegrees(longitude), NmeaToDegrees(latitude), height);
}

DWORD FragmentWriter::WriteCoordinate(HANDLE hFile, double longitude, double latitude,
                                      std::string_view height) {
    Fragment buf;
    FormatCoordinate(buf, longitude, latitude, height);
    return WriteFragment(hFile, buf.View());
}

DWORD FragmentWriter::WriteLineStringClose(HANDLE hFile) {
    return WriteFragment(hFile, kLineStringClose);
}

DWORD FragmentWriter::WritePlacemarkClose(HANDLE hFile) {
    return WriteFragment(hFile, kPlacemarkClose);
}

DWORD FragmentWriter::WriteDocumentClose(HANDLE hFile) {
    return WriteFragment(hFile, kDocumentClose);
}

}  // namespace convert
