/*
 * Supplies the fixed pieces that, put end to end, make one KML 2.0 document with styles, a folder,
 * point placemarks and a path. Some pieces open elements that a later one closes, so their order
 * matters: the folder stays open until kDocumentClose, and a path placemark runs from
 * kPathPlacemarkOpen to kPlacemarkClose with its line string between. Values land inside element
 * content, so a text must come already escaped for XML.
 */
#pragma once
// The text of every fragment of the KML document, letter for letter. "%s" takes a text and
// "%.11f" a number (see Fragment.h).

#include <string_view>

namespace convert {

inline constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n\r\n"
    "<Document>\r\n"
    "\t<name>Source file : %s</name>\r\n"
    "\t<description>File containing a path and points</description>\r\n"
    "\t<open>1</open>\r\n\r\n";

// Both kinds of placemark reach this style by its id, so the id and their styleUrl must change
// together. KML colours run alpha, blue, green, red: ff0000ff is opaque red.
inline constexpr std::string_view kStyles =
    "\t<!-- Begin Style Definitions -->\r\n"
    "\t<Style id=\"MyDefaultStyles\">\r\n\r\n"
    "\t\t<LineStyle id=\"line1\">\r\n"
    "\t\t\t<color>ff0000ff</color>\r\n"
    "\t\t\t<width>5</width>\r\n"
    "\t\t</LineStyle>\r\n\r\n"
    "\t\t<IconStyle id=\"icon1\">\r\n"
    "\t\t\t<Icon>\r\n"
    "\t\t\t\t<href>root://icons/palette-3.png</href>\r\n"
    "\t\t\t\t<x>96</x>\r\n"
    "\t\t\t\t<y>160</y>\r\n"
    "\t\t\t\t<w>32</w>\r\n"
    "\t\t\t\t<h>32</h>\r\n"
    "\t\t\t</Icon>\r\n"
    "\t\t</IconStyle>\r\n\r\n"
    "\t</Style>\r\n"
    "\t<!-- End Style Definitions --> \r\n\r\n";

inline constexpr std::string_view kFolderOpen =
    "\t<Folder>\r\n"
    "\t\t<name>%s</name>\r\n"
    "\t\t<description>%s</description>\r\n\r\n";

// Complete by itself, so no kPlacemarkClose follows it. KML puts longitude first: the first number
// is the longitude, the second the latitude.
inline constexpr std::string_view kPointPlacemark =
    "\t\t<Placemark>\r\n"
    "\t\t\t<name>%s</name>\r\n"
    "\t\t\t<styleUrl>#MyDefaultStyles</styleUrl>\r\n"
    "\t\t\t<Point>\r\n"
    "\t\t\t\t<extrude>1</extrude>\r\n"
    "\t\t\t\t<tessellate>0</tessellate>\r\n"
    "\t\t\t\t<altitudeMode>clampToGround</altitudeMode>\r\n"
    "\t\t\t\t<coordinates>\r\n"
    "\t\t\t\t\t%.11f,%.11f,0\r\n"
    "\t\t\t\t</coordinates>\r\n"
    "\t\t\t</Point>\r\n"
    "\t\t</Placemark>\r\n\r\n";

inline constexpr std::string_view kPathPlacemarkOpen =
    "\t\t<Placemark>\r\n"
    "\t\t\t<name>%s</name>\r\n"
    "\t\t\t<styleUrl>#MyDefaultStyles</styleUrl>\r\n"
    "\t\t\t<visibility>1</visibility>\r\n\r\n";

inline constexpr std::string_view kLookAt =
    "\t\t\t<LookAt>\r\n"
    "\t\t\t\t<longitude>%.11f</longitude>\r\n"
    "\t\t\t\t<latitude>%.11f</latitude>\r\n"
    "\t\t\t\t<range>%s</range>\r\n"
    "\t\t\t\t<tilt>%s</tilt>\r\n"
    "\t\t\t\t<heading>%s</heading>\r\n"
    "\t\t\t</LookAt>\r\n\r\n";

inline constexpr std::string_view kLineStringOpen =
    "\t\t\t<LineString>\r\n"
    "\t\t\t\t<extrude>1</extrude>\r\n"
    "\t\t\t\t<tessellate>1</tessellate>\r\n"
    "\t\t\t\t<altitudeMode>clampToGround</altitudeMode>\r\n\r\n"
    "\t\t\t\t<coordinates>\r\n";

// Whitespace separates tuples in KML, so none follows the commas and the altitude text must hold
// none either.
inline constexpr std::string_view kCoordinate = "\t\t\t\t\t%.11f,%.11f,%s\r\n";

inline constexpr std::string_view kLineStringClose =
    "\t\t\t\t</coordinates>\r\n\r\n"
    "\t\t\t</LineString>\r\n\r\n";

inline constexpr std::string_view kPlacemarkClose = "\t\t</Placemark>\r\n\r\n";

// Closes exactly one folder, so a document uses kFolderOpen once.
inline constexpr std::string_view kDocumentClose =
    "\t</Folder>\r\n\r\n"
    "</Document>\r\n\r\n"
    "</kml>";

}  // namespace convert
