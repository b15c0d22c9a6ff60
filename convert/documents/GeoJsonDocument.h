#pragma once
// The GeoJSON document (RFC 7946) for web maps: a FeatureCollection of Start, the track and End.
// The track is a LineString, or a MultiLineString of the path's segments, shaped as for the
// GPX document; its properties are the log's name, its first time, the track's statistics, and
// each position's time and receiver's values in `coordinateProperties` (and the times in the
// older `coordTimes` too), each array shaped like the coordinates, null where a fix has none.
// A position is longitude and latitude in the KML documents' degrees, and the height above
// the WGS 84 ellipsoid where the fix gives both its height above the geoid and the geoid's
// separation: a reader need not guess which height it is. The track's positions all have one
// dimension, as its readers take the first one's for every other: heights only where every
// fix of the track has one.

#include <cstddef>
#include <string>
#include <vector>

#include "convert/documents/FixDocument.h"

namespace convert {

class GeoJsonDocument final : public FixDocument {
public:
    using FixDocument::FixDocument;

private:
    void Write(const std::vector<Fix>& fixes, bool timed) override;
    // The longest text of a position: two numbers of eleven decimals and a height.
    static constexpr std::size_t kLongestPosition = 72;
    // A fix's position, "[longitude, latitude, height]" (the height where it has one and
    // `height`), into `out` (kLongestPosition bytes); its length.
    std::size_t Position(const Fix& fix, bool height, char* out) const;
    // Start, the first feature, or End.
    void WritePoint(std::string_view name, const Fix& fix);
    // One of the track's arrays: a value of every fix (`value` writes its text into a buffer
    // of kLongestPosition bytes and gives its length, 0 for null), an array for each segment where
    // there are several; texts in quotes where `quoted`.
    template <typename Value>
    void WriteArray(const std::vector<Fix>& fixes, bool multi, bool quoted, Value value);
    // The track's arrays and geometry, after its properties: `fixes` of `lines` segments, none
    // of a single fix; a geometry of null without one.
    void WriteTrack(const std::vector<Fix>& fixes, std::size_t lines);
    // Writes the block once it is nearly full, or at the end.
    void Flush(bool always);

    std::string m_block;  // the next bytes to write
};

}  // namespace convert
