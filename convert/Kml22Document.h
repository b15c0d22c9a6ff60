#pragma once
// The KML 2.2 document: Start, the path and End, with one position for each fix, the altitude
// mode, extrusion and line style asked for, and with time, the path as a gx:Track that a time
// slider plays and the points with their time stamps. A path split into segments is a
// gx:MultiTrack of tracks, or a MultiGeometry of lines. It holds the fixes until the log's end:
// a track lists every time before its first position, a time may need a later date, and the
// path is shaped as a whole.

#include <vector>

#include "convert/ConvertToKml.h"
#include "convert/DocumentChoice.h"
#include "convert/Fixes.h"
#include "convert/KmlWriter.h"
#include "convert/TrackDocument.h"

namespace kml {

class Kml22Document final : public TrackDocument {
public:
    Kml22Document(KmlWriter& writer, HANDLE hFile, const RunContext& run)
        : m_writer(writer), m_hFile(hFile), m_run(run), m_fixes(run.document.notBefore) {}

    void Begin(const char* log, std::size_t size) override;
    void Add(const PositionSentence& sentence) override { m_fixes.Add(sentence); }
    void FixLost(const char*) override { m_fixes.LoseFix(); }
    void End() override;
    bool Failed() const override { return m_writer.Failed(); }

private:
    void WritePoint(std::string_view name, const Fix& fix, bool timed);
    void WritePath(const std::vector<Fix>& path, bool timed);
    void WriteSegment(const Fix* begin, const Fix* end, bool timed);
    void WriteGeometryStart(bool tessellate);
    // A fragment of whole lines, each one level deeper inside a path of several segments.
    void WriteLines(std::string_view lines);

    KmlWriter& m_writer;
    HANDLE m_hFile;
    const RunContext& m_run;
    const char* m_log = nullptr;
    FixReader m_fixes;
    bool m_nested = false;  // writing a segment of several
};

}  // namespace kml
