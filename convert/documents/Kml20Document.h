#pragma once
// The converter's own document, KML 2.0, byte for byte as the dialog has always written it:
// Start, the path with its camera view on the first position and a coordinate for every
// accepted sentence, and End.

#include <string_view>
#include <vector>

#include "convert/documents/Kml20Writer.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/read/SentenceSink.h"
#include "convert/track/FixTexts.h"

namespace convert {

// The KML 2.0 document's frame around its path, once for both forms its positions come in:
// the sentences' own texts, and a follow's decimal degrees, which the writer formats as the
// texts would be.
template <typename Degrees>
class Kml20Frame {
public:
    Kml20Frame(DocumentWriter& writer, HANDLE hFile, const ViewTexts& view)
        : m_writer(writer), m_hFile(hFile), m_view(view) {}

    void Begin(std::string_view inputFile) {
        m_writer.WriteKmlHeader(m_hFile, inputFile);
        m_writer.WriteStyles(m_hFile);
        m_writer.WriteFolderOpen(m_hFile, "A path", "A description");
    }

    void Add(Degrees longitude, Degrees latitude, std::string_view height) {
        if (!m_pathOpened) {
            m_writer.WritePointPlacemark(m_hFile, "Start", longitude, latitude);
            m_writer.WritePathPlacemarkOpen(m_hFile, "The Path");
            m_writer.WriteLookAt(m_hFile, longitude, latitude, m_view);
            m_writer.WriteLineStringOpen(m_hFile);
            m_pathOpened = true;
        }
        m_writer.WriteCoordinate(m_hFile, longitude, latitude, height);
        m_lastLongitude = longitude;
        m_lastLatitude = latitude;
    }

    void End() {
        if (m_pathOpened) {
            m_writer.WriteLineStringClose(m_hFile);
            m_writer.WritePlacemarkClose(m_hFile);
            m_writer.WritePointPlacemark(m_hFile, "End", m_lastLongitude, m_lastLatitude);
        }
        m_writer.WriteDocumentClose(m_hFile);
    }

private:
    Kml20Writer m_writer;
    HANDLE m_hFile;
    const ViewTexts& m_view;
    bool m_pathOpened = false;
    Degrees m_lastLongitude{};
    Degrees m_lastLatitude{};
};

class Kml20Document final : public SentenceSink {
public:
    Kml20Document(DocumentWriter& writer, HANDLE hFile, std::string_view inputFile,
                  const ViewTexts& view)
        : m_writer(writer), m_inputFile(inputFile), m_view(view), m_frame(writer, hFile, m_view) {}

    void Begin(const char* log, std::size_t size) override;
    void Add(const Sentence& sentence) override;
    void End() override;
    bool Failed() const override { return m_writer.Failed(); }

private:
    DocumentWriter& m_writer;
    std::string_view m_inputFile;
    ViewTexts m_view;
    Kml20Frame<std::string_view> m_frame;
};

// The same document of points gathered without a log (a follow's): each point stands for the
// consecutive accepted sentences at its position, whose height texts `heights` holds joined by
// commas.
void WriteKml20Points(DocumentWriter& writer, HANDLE hFile, std::string_view inputFile,
                      const ViewTexts& view, const std::vector<Fix>& points,
                      const PackedTexts& heights);

}  // namespace convert
