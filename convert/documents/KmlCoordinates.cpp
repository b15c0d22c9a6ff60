/*
 * Writes a position's line for a KML line or a gx:Track piece by piece, longitude before latitude,
 * with a static_assert by each function that stops the build if its template's text changes.
 */
#include "convert/documents/KmlCoordinates.h"

#include "convert/documents/Kml22Templates.h"
#include "convert/documents/KmlTemplates.h"
#include "convert/encode/FixedDecimal.h"
#include "convert/encode/XmlText.h"

namespace convert {

// The pieces of the template, in its order.
static_assert(kCoordinate == "\t\t\t\t\t%.11f,%.11f,%s\r\n");

void FormatCoordinate(Fragment& out, double longitude, double latitude, std::string_view height) {
    out.Append("\t\t\t\t\t");
    AppendFixedDecimal(out, longitude);
    out.Append(",");
    AppendFixedDecimal(out, latitude);
    out.Append(",");
    AppendXmlText(out, height);
    out.Append("\r\n");
}

// Checks the template alone, so a change to it must be repeated by hand in the appends below.
static_assert(kml22::kTrackCoordinate == "\t\t\t<gx:coord>%.11f %.11f %s</gx:coord>\r\n");

void FormatTrackCoordinate(Fragment& out, double longitude, double latitude,
                           std::string_view altitude) {
    out.Append("\t\t\t<gx:coord>");
    AppendFixedDecimal(out, longitude);
    out.Append(" ");
    AppendFixedDecimal(out, latitude);
    out.Append(" ");
    // Goes in unescaped, unlike the height above, so it must already be valid as XML text.
    out.Append(altitude);
    out.Append("</gx:coord>\r\n");
}

}  // namespace convert
