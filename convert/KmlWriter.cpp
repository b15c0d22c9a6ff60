// The KML writer: one fragment per operation, each written with one WriteFile call. Fragments
// without placeholders are written straight from their templates.

#include "convert/Fragment.h"
#include "convert/KmlTemplates.h"
#include "dialog/Ostreldlg.h"

// The first failed write sets m_bWriteFailed, and later calls then return 0 without touching the
// file, so one failure is reported once rather than for every fragment after it. Neither flag is
// cleared here.
DWORD CConvertDlg::WriteFragment(HANDLE hFile, std::string_view fragment) {
    if (m_bWriteFailed) {
        return 0;
    }
    DWORD bytesWritten = 0;
    if (!WriteFile(hFile, fragment.data(), static_cast<DWORD>(fragment.size()), &bytesWritten,
                   nullptr)) {
        m_bWriteFailed = true;
        m_bKmlFileFailed = true;
        // Reads the thread's last error, so no other system call may come between the failed
        // WriteFile and this one.
        ReportLastError();
    }
    return bytesWritten;
}

DWORD CConvertDlg::WriteKmlHeader(HANDLE hFile) {
    // The view handed to WriteFragment is of this local buffer, which has to live until the write
    // returns.
    kml::Fragment buf;
    kml::FormatFragment(buf, kml::kHeader, {m_strInputFile.View()});
    return WriteFragment(hFile, buf.View());
}

DWORD CConvertDlg::WriteStyles(HANDLE hFile) {
    return WriteFragment(hFile, kml::kStyles);
}

DWORD CConvertDlg::WriteFolderOpen(HANDLE hFile, CString name, CString description) {
    kml::Fragment buf;
    kml::FormatFragment(buf, kml::kFolderOpen, {name.View(), description.View()});
    return WriteFragment(hFile, buf.View());
}

DWORD CConvertDlg::WritePointPlacemark(HANDLE hFile, CString name, CString longitude,
                                       CString latitude) {
    kml::Fragment buf;
    // Values fill the template by position. Longitude comes before latitude, as KML orders
    // coordinates.
    kml::FormatFragment(buf, kml::kPointPlacemark,
                        {name.View(), NmeaToDegrees(longitude), NmeaToDegrees(latitude)});
    return WriteFragment(hFile, buf.View());
}

DWORD CConvertDlg::WritePathPlacemarkOpen(HANDLE hFile, CString name) {
    kml::Fragment buf;
    kml::FormatFragment(buf, kml::kPathPlacemarkOpen, {name.View()});
    return WriteFragment(hFile, buf.View());
}

DWORD CConvertDlg::WriteLookAt(HANDLE hFile, CString longitude, CString latitude) {
    kml::Fragment buf;
    // Only the two coordinates are converted from NMEA form; range, tilt and heading go in as the
    // dialog's strings hold them.
    kml::FormatFragment(buf, kml::kLookAt,
                        {NmeaToDegrees(longitude), NmeaToDegrees(latitude), m_strRange.View(),
                         m_strTilt.View(), m_strHeading.View()});
    return WriteFragment(hFile, buf.View());
}

DWORD CConvertDlg::WriteLineStringOpen(HANDLE hFile) {
    return WriteFragment(hFile, kml::kLineStringOpen);
}

DWORD CConvertDlg::WriteCoordinate(HANDLE hFile, CString longitude, CString latitude,
                                   CString height) {
    kml::Fragment buf;
    // The height is passed on as text, unconverted. Nothing here checks that a line string is
    // open: the order of fragments is the caller's to keep.
    kml::FormatFragment(buf, kml::kCoordinate,
                        {NmeaToDegrees(longitude), NmeaToDegrees(latitude), height.View()});
    return WriteFragment(hFile, buf.View());
}

DWORD CConvertDlg::WriteLineStringClose(HANDLE hFile) {
    return WriteFragment(hFile, kml::kLineStringClose);
}

DWORD CConvertDlg::WritePlacemarkClose(HANDLE hFile) {
    return WriteFragment(hFile, kml::kPlacemarkClose);
}

DWORD CConvertDlg::WriteDocumentClose(HANDLE hFile) {
    return WriteFragment(hFile, kml::kDocumentClose);
}
