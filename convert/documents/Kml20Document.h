#pragma once
// The converter's own document, KML 2.0, byte for byte as the dialog has always written it:
// Start, the path with its camera view on the first position and a coordinate for every
// accepted sentence, and End.

#include <vector>

#include "convert/documents/FragmentWriter.h"
#include "convert/read/TrackDocument.h"
#include "convert/track/FixTexts.h"

namespace convert {

class Kml20Document final : public TrackDocument {
public:
    Kml20Document(FragmentWriter& writer, HANDLE hFile, std::string_view inputFile,
                  const ViewTexts& view)
        : m_writer(writer), m_hFile(hFile), m_inputFile(inputFile), m_view(view) {}

    void Begin(const char* log, std::size_t size) override;
    void Add(const PositionSentence& sentence) override;
    void End() override;
    bool Failed() const override { return m_writer.Failed(); }

private:
    FragmentWriter& m_writer;
    HANDLE m_hFile;
    std::string_view m_inputFile;
    ViewTexts m_view;
    bool m_pathOpened = false;
    std::string_view m_lastLongitude;
    std::string_view m_lastLatitude;
};

// The same document of points gathered without a log (a follow's): each point stands for the
// consecutive accepted sentences at its position, whose height texts `heights` holds joined by
// commas.
void WriteKml20Points(FragmentWriter& writer, HANDLE hFile, std::string_view inputFile,
                      const ViewTexts& view, const std::vector<Fix>& points,
                      const PackedTexts& heights);

}  // namespace convert
