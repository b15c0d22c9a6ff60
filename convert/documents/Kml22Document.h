#pragma once
// The KML 2.2 document: Start, the path and End, with one position for each fix, the altitude
// mode, extrusion and line style asked for, and with time, the path as a gx:Track that a time
// slider plays and the points with their time stamps. A path split into segments is a
// gx:MultiTrack of tracks, or a MultiGeometry of lines. A track in time carries the receiver's
// values of its fixes as arrays of a Schema, one value for each time. It holds the fixes until the
// log's end: a track lists every time before its first position, a time may need a later date, and
// the path is shaped as a whole. The document's description and data are the track's statistics.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "convert/documents/ColorScale.h"
#include "convert/documents/DataFields.h"
#include "convert/documents/FixDocument.h"

namespace convert {

class Kml22Document final : public FixDocument {
public:
    using FixDocument::FixDocument;

private:
    void Write(const std::vector<Fix>& fixes, bool timed) override;
    // Up to the Schema: the name, the track's statistics where it has one (and the legend of a
    // coloured path), the styles.
    void WriteHeader(bool hasTrack, const ColorScale* scale);
    // The path in the scale's colours, in a Folder of its own; with the view where no other
    // Placemark of the path has it.
    void WriteColoredPath(const std::vector<Fix>& path, const ColorScale& scale, bool withView);
    // A Placemark for each fix of the path, in a Folder of its own (--points).
    void WriteFixes(const std::vector<Fix>& path, bool timed);
    // The legend's image, in a KMZ.
    void WriteLegend(const ColorScale& scale);
    void WritePoint(std::string_view name, const Fix& fix, bool timed);
    void WritePath(const std::vector<Fix>& path, bool timed);
    void WriteSegment(const Fix* begin, const Fix* end, bool timed);
    void WriteGeometryStart(bool tessellate);
    // The Schema of the values that a fix of the path has, of those the run asks for.
    void WriteSchema(const std::vector<Fix>& path);
    void WriteTrackData(const Fix* begin, const Fix* end);
    // A fragment of whole lines, each as many levels deeper as the segments written now lie
    // deeper than a path of one segment has them: in a path of several, in a coloured track.
    void WriteLines(std::string_view lines);
    std::string_view Indent() const;

    std::size_t m_depth = 0;                    // the levels, 0 to 3
    std::string_view m_arrowIcon;               // of the fixes' style, for each fix's own
    std::vector<const DataFieldRow*> m_fields;  // the Schema's, in its order
    std::array<char, 8192> m_valueBlock{};      // an array's lines before they are written
};

}  // namespace convert
