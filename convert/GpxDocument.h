#pragma once
// The GPX 1.1 document: the log's name, the track's time span and bounds in its metadata, and
// one track whose segments are the path's, shaped as for the KML 2.2 document. Each point has
// its position in the KML documents' degrees and, where the fix has them, its height above sea
// level and its time, and from a GGA its fix (for DGPS and PPS), satellites and HDOP.

#include "convert/ConvertToKml.h"
#include "convert/Fixes.h"
#include "convert/KmlWriter.h"
#include "convert/TrackDocument.h"

namespace kml {

class GpxDocument final : public TrackDocument {
public:
    GpxDocument(KmlWriter& writer, HANDLE hFile, const RunContext& run)
        : m_writer(writer), m_hFile(hFile), m_run(run), m_fixes(run.document.notBefore) {}

    void Begin(const char* log, std::size_t size) override;
    void Add(const PositionSentence& sentence) override { m_fixes.Add(sentence); }
    void FixLost(const char*) override { m_fixes.LoseFix(); }
    void End() override;
    bool Failed() const override { return m_writer.Failed(); }

private:
    void WriteMetadata(const std::vector<Fix>& fixes);
    void WritePoint(const Fix& fix);

    KmlWriter& m_writer;
    HANDLE m_hFile;
    const RunContext& m_run;
    const char* m_log = nullptr;
    FixReader m_fixes;
};

}  // namespace kml
