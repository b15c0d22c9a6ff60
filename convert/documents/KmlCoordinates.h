#pragma once
// The KML documents' coordinate lines, the fragments of which they write the most: each filled as
// FormatFragment fills its template, without reading the template.

#include <string_view>

#include "convert/encode/Fragment.h"

namespace convert {

// The coordinate line, one for each position: kCoordinate filled as FormatFragment fills it,
// without reading the template.
void FormatCoordinate(Fragment& out, double longitude, double latitude, std::string_view height);

// A track's coordinate line, kTrackCoordinate of the KML 2.2 templates, filled the same way;
// the altitude is a plain decimal number, which needs no escaping, and is written as it is.
void FormatTrackCoordinate(Fragment& out, double longitude, double latitude,
                           std::string_view altitude);

}  // namespace convert
