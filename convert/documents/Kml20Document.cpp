/*
 * Passes positions to Kml20Frame, which writes the document around them: Begin, then Add for each
 * coordinate, then End.
 */
#include "convert/documents/Kml20Document.h"

namespace convert {

void Kml20Document::Begin(const char*, std::size_t) {
    m_frame.Begin(m_inputFile);
}

void Kml20Document::Add(const Sentence& sentence) {
    m_frame.Add(sentence.longitude, sentence.latitude, sentence.height);
}

void Kml20Document::End() {
    m_frame.End();
}

void WriteKml20Points(DocumentWriter& writer, HANDLE hFile, std::string_view inputFile,
                      const ViewTexts& view, const std::vector<Fix>& points,
                      const PackedTexts& heights) {
    Kml20Frame<double> frame(writer, hFile, view);
    frame.Begin(inputFile);
    for (const Fix& point : points) {
        char unpacked[16];
        std::string_view joined = heights.ReadJoined(point, unpacked);
        // One coordinate for each height between commas: "12.5,12.7" repeats the position twice.
        // An empty text still gives one coordinate, because the comma is looked for after the
        // first part is taken.
        for (;;) {
            const std::size_t comma = joined.find(',');
            frame.Add(point.longitude, point.latitude, joined.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            joined.remove_prefix(comma + 1);
        }
    }
    frame.End();
}

}  // namespace convert
