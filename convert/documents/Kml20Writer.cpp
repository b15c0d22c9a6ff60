// The KML 2.0 document's fragments. Those without placeholders are written straight from their
// templates.

#include "convert/documents/Kml20Writer.h"

#include "convert/documents/KmlCoordinates.h"
#include "convert/documents/KmlTemplates.h"
#include "convert/encode/FormatFragment.h"
#include "convert/read/NmeaToDegrees.h"

namespace convert {

DWORD Kml20Writer::WriteKmlHeader(HANDLE hFile, std::string_view inputFile) {
    Fragment buf;
    FormatFragment(buf, kHeader, {inputFile});
    return m_writer.WriteFragment(hFile, buf.View());
}

// The styles have no placeholders, so the template goes out without a Fragment.
DWORD Kml20Writer::WriteStyles(HANDLE hFile) {
    return m_writer.WriteFragment(hFile, kStyles);
}

DWORD Kml20Writer::WriteFolderOpen(HANDLE hFile, std::string_view name,
                                   std::string_view description) {
    Fragment buf;
    FormatFragment(buf, kFolderOpen, {name, description});
    return m_writer.WriteFragment(hFile, buf.View());
}

// The log's texts become degrees here and the overload for degrees does the rest, so both forms
// share one template.
DWORD Kml20Writer::WritePointPlacemark(HANDLE hFile, std::string_view name,
                                       std::string_view longitude, std::string_view latitude) {
    return WritePointPlacemark(hFile, name, NmeaToDegrees(longitude), NmeaToDegrees(latitude));
}

DWORD Kml20Writer::WritePointPlacemark(HANDLE hFile, std::string_view name, double longitude,
                                       double latitude) {
    // The values fill the template's placeholders in order, longitude before latitude as KML
    // writes them.
    Fragment buf;
    FormatFragment(buf, kPointPlacemark, {name, longitude, latitude});
    return m_writer.WriteFragment(hFile, buf.View());
}

DWORD Kml20Writer::WritePathPlacemarkOpen(HANDLE hFile, std::string_view name) {
    Fragment buf;
    FormatFragment(buf, kPathPlacemarkOpen, {name});
    return m_writer.WriteFragment(hFile, buf.View());
}

// Converts the position alone; the view's texts pass through as they are.
DWORD Kml20Writer::WriteLookAt(HANDLE hFile, std::string_view longitude, std::string_view latitude,
                               const ViewTexts& view) {
    return WriteLookAt(hFile, NmeaToDegrees(longitude), NmeaToDegrees(latitude), view);
}

DWORD Kml20Writer::WriteLookAt(HANDLE hFile, double longitude, double latitude,
                               const ViewTexts& view) {
    Fragment buf;
    // Range, tilt, heading is this template's order. The KML 2.2 document fills its own with
    // heading, tilt, range, so the two lists cannot be exchanged.
    FormatFragment(buf, kLookAt, {longitude, latitude, view.range, view.tilt, view.heading});
    return m_writer.WriteFragment(hFile, buf.View());
}

// No state is kept here: the caller must open the line, write its coordinates and close it in that
// order, as Kml20Frame does.
DWORD Kml20Writer::WriteLineStringOpen(HANDLE hFile) {
    return m_writer.WriteFragment(hFile, kLineStringOpen);
}

DWORD Kml20Writer::WriteCoordinate(HANDLE hFile, std::string_view longitude,
                                   std::string_view latitude, std::string_view height) {
    return WriteCoordinate(hFile, NmeaToDegrees(longitude), NmeaToDegrees(latitude), height);
}

// The height stays a text all the way to FormatCoordinate; only the position is a number here.
DWORD Kml20Writer::WriteCoordinate(HANDLE hFile, double longitude, double latitude,
                                   std::string_view height) {
    Fragment buf;
    FormatCoordinate(buf, longitude, latitude, height);
    return m_writer.WriteFragment(hFile, buf.View());
}

// Ends the line string alone. WritePlacemarkClose must follow before another placemark begins,
// since the path's placemark is still open.
DWORD Kml20Writer::WriteLineStringClose(HANDLE hFile) {
    return m_writer.WriteFragment(hFile, kLineStringClose);
}

DWORD Kml20Writer::WritePlacemarkClose(HANDLE hFile) {
    return m_writer.WriteFragment(hFile, kPlacemarkClose);
}

DWORD Kml20Writer::WriteDocumentClose(HANDLE hFile) {
    return m_writer.WriteFragment(hFile, kDocumentClose);
}

}  // namespace convert
