#pragma once
// The KML 2.0 document's writer: one fragment per operation, each written with one WriteFile
// call by the document's writer, and each returning the byte count that WriteFile reported.
// Coordinates are the position texts of the log, turned into decimal degrees here, or decimal
// degrees already (a follow's).

#include <string_view>

#include "convert/base/ViewTexts.h"
#include "convert/encode/DocumentWriter.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

class Kml20Writer {
public:
    explicit Kml20Writer(DocumentWriter& writer) : m_writer(writer) {}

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

private:
    DocumentWriter& m_writer;
};

}  // namespace convert
