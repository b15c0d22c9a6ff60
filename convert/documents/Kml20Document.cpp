#include "convert/documents/Kml20Document.h"

namespace convert {

void Kml20Document::Begin(const char*, std::size_t) {
    m_writer.WriteKmlHeader(m_hFile, m_inputFile);
    m_writer.WriteStyles(m_hFile);
    m_writer.WriteFolderOpen(m_hFile, "A path", "A description");
}

void Kml20Document::Add(const PositionSentence& sentence) {
    if (!m_pathOpened) {
        m_writer.WritePointPlacemark(m_hFile, "Start", sentence.longitude, sentence.latitude);
        m_writer.WritePathPlacemarkOpen(m_hFile, "The Path");
        m_writer.WriteLookAt(m_hFile, sentence.longitude, sentence.latitude, m_view);
        m_writer.WriteLineStringOpen(m_hFile);
        m_pathOpened = true;
    }
    m_writer.WriteCoordinate(m_hFile, sentence.longitude, sentence.latitude, sentence.height);
    m_lastLongitude = sentence.longitude;
    m_lastLatitude = sentence.latitude;
}

void Kml20Document::End() {
    if (m_pathOpened) {
        m_writer.WriteLineStringClose(m_hFile);
        m_writer.WritePlacemarkClose(m_hFile);
        m_writer.WritePointPlacemark(m_hFile, "End", m_lastLongitude, m_lastLatitude);
    }
    m_writer.WriteDocumentClose(m_hFile);
}

void WriteKml20Points(FragmentWriter& writer, HANDLE hFile, std::string_view inputFile,
                      const ViewTexts& view, const std::vector<Fix>& points,
                      const PackedTexts& heights) {
    writer.WriteKmlHeader(hFile, inputFile);
    writer.WriteStyles(hFile);
    writer.WriteFolderOpen(hFile, "A path", "A description");
    if (!points.empty()) {
        const Fix& first = points.front();
        writer.WritePointPlacemark(hFile, "Start", first.longitude, first.latitude);
        writer.WritePathPlacemarkOpen(hFile, "The Path");
        writer.WriteLookAt(hFile, first.longitude, first.latitude, view);
        writer.WriteLineStringOpen(hFile);
        for (const Fix& point : points) {
            char unpacked[16];
            std::string_view joined = heights.ReadJoined(point, unpacked);
            for (;;) {
                const std::size_t comma = joined.find(',');
                writer.WriteCoordinate(hFile, point.longitude, point.latitude,
                                       joined.substr(0, comma));
                if (comma == std::string_view::npos) {
                    break;
                }
                joined.remove_prefix(comma + 1);
            }
        }
        writer.WriteLineStringClose(hFile);
        writer.WritePlacemarkClose(hFile);
        writer.WritePointPlacemark(hFile, "End", points.back().longitude, points.back().latitude);
    }
    writer.WriteDocumentClose(hFile);
}

}  // namespace convert
