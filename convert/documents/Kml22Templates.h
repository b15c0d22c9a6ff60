#pragma once
// The fragments of the KML 2.2 document. "%s" takes a text and "%.11f" a number (Fragment.h).

#include <string_view>

namespace convert::kml22 {

// The Start and End icons on the web; a KMZ carries its own.
inline constexpr std::string_view kStartIcon = "http://maps.google.com/mapfiles/kml/paddle/go.png";
inline constexpr std::string_view kEndIcon = "http://maps.google.com/mapfiles/kml/paddle/stop.png";

inline constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
    "<Document>\r\n"
    "\t<name>%s</name>\r\n"
    "\t<open>1</open>\r\n";
// The track's statistics for people, between the name and the styles.
inline constexpr std::string_view kDescription = "\t<description>%s</description>\r\n";
inline constexpr std::string_view kStyles =
    "\t<Style id=\"path\">\r\n"
    "\t\t<LineStyle>\r\n"
    "\t\t\t<color>%s</color>\r\n"
    "\t\t\t<width>%s</width>\r\n"
    "\t\t</LineStyle>\r\n"
    "\t</Style>\r\n"
    "\t<Style id=\"start\">\r\n"
    "\t\t<IconStyle>\r\n"
    "\t\t\t<Icon>\r\n"
    "\t\t\t\t<href>%s</href>\r\n"
    "\t\t\t</Icon>\r\n"
    "\t\t</IconStyle>\r\n"
    "\t</Style>\r\n"
    "\t<Style id=\"end\">\r\n"
    "\t\t<IconStyle>\r\n"
    "\t\t\t<Icon>\r\n"
    "\t\t\t\t<href>%s</href>\r\n"
    "\t\t\t</Icon>\r\n"
    "\t\t</IconStyle>\r\n"
    "\t</Style>\r\n";

// The fixes' placemarks of --points: a small icon that turns by the course, and no label.
inline constexpr std::string_view kFixStyle =
    "\t<Style id=\"fix\">\r\n"
    "\t\t<IconStyle>\r\n"
    "\t\t\t<scale>0.6</scale>\r\n"
    "\t\t\t<Icon>\r\n"
    "\t\t\t\t<href>%s</href>\r\n"
    "\t\t\t</Icon>\r\n"
    "\t\t</IconStyle>\r\n"
    "\t\t<LabelStyle>\r\n"
    "\t\t\t<scale>0</scale>\r\n"
    "\t\t</LabelStyle>\r\n"
    "\t</Style>\r\n";
// On the web, the arrow that viewers draw a track's positions with; a KMZ carries its own.
inline constexpr std::string_view kArrowIcon =
    "http://earth.google.com/images/kml-icons/track-directional/track-0.png";

// A coloured path's styles, one a bucket, after the path's.
inline constexpr std::string_view kColorStyle =
    "\t<Style id=\"color-%s\">\r\n"
    "\t\t<LineStyle>\r\n"
    "\t\t\t<color>%s</color>\r\n"
    "\t\t\t<width>%s</width>\r\n"
    "\t\t</LineStyle>\r\n"
    "\t</Style>\r\n";

// The track's statistics as data, after the styles; a value by its name that says its unit.
inline constexpr std::string_view kDataOpen = "\t<ExtendedData>\r\n";
inline constexpr std::string_view kData =
    "\t\t<Data name=\"%s\">\r\n"
    "\t\t\t<displayName>%s</displayName>\r\n"
    "\t\t\t<value>%s</value>\r\n"
    "\t\t</Data>\r\n";
inline constexpr std::string_view kDataClose = "\t</ExtendedData>\r\n";

inline constexpr std::string_view kPlacemarkOpen =
    "\t<Placemark>\r\n"
    "\t\t<name>%s</name>\r\n";

inline constexpr std::string_view kTimeStamp = "\t\t<TimeStamp><when>%s</when></TimeStamp>\r\n";

inline constexpr std::string_view kTimeSpan =
    "\t\t<TimeSpan><begin>%s</begin><end>%s</end></TimeSpan>\r\n";

inline constexpr std::string_view kStyleUrl = "\t\t<styleUrl>#%s</styleUrl>\r\n";

// The view in the order of OGC's LookAtType: heading, tilt, range.
inline constexpr std::string_view kLookAt =
    "\t\t<LookAt>\r\n"
    "\t\t\t<longitude>%.11f</longitude>\r\n"
    "\t\t\t<latitude>%.11f</latitude>\r\n"
    "\t\t\t<heading>%s</heading>\r\n"
    "\t\t\t<tilt>%s</tilt>\r\n"
    "\t\t\t<range>%s</range>\r\n"
    "\t\t</LookAt>\r\n";

inline constexpr std::string_view kExtrude = "\t\t\t<extrude>1</extrude>\r\n";
inline constexpr std::string_view kTessellate = "\t\t\t<tessellate>1</tessellate>\r\n";
inline constexpr std::string_view kAltitudeMode = "\t\t\t<altitudeMode>%s</altitudeMode>\r\n";

inline constexpr std::string_view kPointOpen = "\t\t<Point>\r\n";
inline constexpr std::string_view kPointCoordinates =
    "\t\t\t<coordinates>%.11f,%.11f,%s</coordinates>\r\n"
    "\t\t</Point>\r\n";

inline constexpr std::string_view kLineStringOpen = "\t\t<LineString>\r\n";
inline constexpr std::string_view kCoordinatesOpen = "\t\t\t<coordinates>\r\n";
inline constexpr std::string_view kCoordinate = "\t\t\t\t%.11f,%.11f,%s\r\n";
inline constexpr std::string_view kLineStringClose =
    "\t\t\t</coordinates>\r\n"
    "\t\t</LineString>\r\n";

inline constexpr std::string_view kTrackOpen = "\t\t<gx:Track>\r\n";
inline constexpr std::string_view kWhen = "\t\t\t<when>%s</when>\r\n";
inline constexpr std::string_view kTrackCoordinate =
    "\t\t\t<gx:coord>%.11f %.11f %s</gx:coord>\r\n";
inline constexpr std::string_view kTrackClose = "\t\t</gx:Track>\r\n";

// A path of several segments holds them in one of these, each segment's own geometry one
// level deeper than a path of one segment has it. Between the tracks' last and first times a
// viewer draws no line.
inline constexpr std::string_view kMultiTrackOpen =
    "\t\t<gx:MultiTrack>\r\n"
    "\t\t\t<gx:interpolate>0</gx:interpolate>\r\n";
inline constexpr std::string_view kMultiTrackClose = "\t\t</gx:MultiTrack>\r\n";
inline constexpr std::string_view kMultiGeometryOpen = "\t\t<MultiGeometry>\r\n";
inline constexpr std::string_view kMultiGeometryClose = "\t\t</MultiGeometry>\r\n";

// The receiver's values of a track in time: a Schema of arrays, each field with its name and its
// name for people, and in each track one array per field, a value for each time.
inline constexpr std::string_view kSchemaOpen = "\t<Schema id=\"fix-data\">\r\n";
inline constexpr std::string_view kSchemaField =
    "\t\t<gx:SimpleArrayField name=\"%s\" type=\"%s\">\r\n"
    "\t\t\t<displayName>%s</displayName>\r\n"
    "\t\t</gx:SimpleArrayField>\r\n";
inline constexpr std::string_view kSchemaClose = "\t</Schema>\r\n";
inline constexpr std::string_view kTrackDataOpen =
    "\t\t\t<ExtendedData>\r\n"
    "\t\t\t\t<SchemaData schemaUrl=\"#fix-data\">\r\n";
inline constexpr std::string_view kArrayOpen = "\t\t\t\t\t<gx:SimpleArrayData name=\"%s\">\r\n";
inline constexpr std::string_view kArrayClose = "\t\t\t\t\t</gx:SimpleArrayData>\r\n";
inline constexpr std::string_view kTrackDataClose =
    "\t\t\t\t</SchemaData>\r\n"
    "\t\t\t</ExtendedData>\r\n";

inline constexpr std::string_view kPlacemarkClose = "\t</Placemark>\r\n";

// A coloured path: a Folder with a Placemark for each bucket that has pieces of the path, its
// runs of one colour the lines of a MultiGeometry.
inline constexpr std::string_view kFolderOpen =
    "\t<Folder>\r\n"
    "\t\t<name>%s</name>\r\n";
inline constexpr std::string_view kColorPlacemarkOpen =
    "\t\t<Placemark>\r\n"
    "\t\t\t<name>%s</name>\r\n"
    "\t\t\t<styleUrl>#color-%s</styleUrl>\r\n"
    "\t\t\t<MultiGeometry>\r\n";
inline constexpr std::string_view kColorLineOpen = "\t\t\t\t<LineString>\r\n";
inline constexpr std::string_view kColorCoordinatesOpen = "\t\t\t\t\t<coordinates>\r\n";
inline constexpr std::string_view kColorLineClose =
    "\t\t\t\t\t</coordinates>\r\n"
    "\t\t\t\t</LineString>\r\n";
inline constexpr std::string_view kColorPlacemarkClose =
    "\t\t\t</MultiGeometry>\r\n"
    "\t\t</Placemark>\r\n";
// A coloured track in time: each bucket's runs the tracks of a gx:MultiTrack, each with its own
// times and values, so that the path is written once and the time slider plays it.
inline constexpr std::string_view kColorTrackPlacemarkOpen =
    "\t\t<Placemark>\r\n"
    "\t\t\t<name>%s</name>\r\n"
    "\t\t\t<styleUrl>#color-%s</styleUrl>\r\n"
    "\t\t\t<gx:MultiTrack>\r\n"
    "\t\t\t\t<gx:interpolate>0</gx:interpolate>\r\n";
inline constexpr std::string_view kColorTrackPlacemarkClose =
    "\t\t\t</gx:MultiTrack>\r\n"
    "\t\t</Placemark>\r\n";
inline constexpr std::string_view kFolderClose = "\t</Folder>\r\n";

// A fix of --points, in a Folder: its name, its time, its heading, its data, its position.
inline constexpr std::string_view kFixPlacemarkOpen =
    "\t\t<Placemark>\r\n"
    "\t\t\t<name>%s</name>\r\n";
inline constexpr std::string_view kFixTimeStamp =
    "\t\t\t<TimeStamp><when>%s</when></TimeStamp>\r\n";
inline constexpr std::string_view kFixStyleUrl = "\t\t\t<styleUrl>#fix</styleUrl>\r\n";
// A fix's own style turns its arrow, the fixes' icon at their scale: a reader takes a style's
// icon from the style alone.
inline constexpr std::string_view kFixHeading =
    "\t\t\t<Style><IconStyle><scale>0.6</scale><heading>%s</heading><Icon><href>%s</href>"
    "</Icon></IconStyle></Style>\r\n";
inline constexpr std::string_view kFixDataOpen = "\t\t\t<ExtendedData>\r\n";
inline constexpr std::string_view kFixData =
    "\t\t\t\t<Data name=\"%s\"><displayName>%s</displayName><value>%s</value></Data>\r\n";
inline constexpr std::string_view kFixDataClose = "\t\t\t</ExtendedData>\r\n";
inline constexpr std::string_view kFixPoint =
    "\t\t\t<Point>\r\n"
    "\t\t\t\t<altitudeMode>%s</altitudeMode>\r\n"
    "\t\t\t\t<coordinates>%.11f,%.11f,%s</coordinates>\r\n"
    "\t\t\t</Point>\r\n"
    "\t\t</Placemark>\r\n";

// The legend's image at the view's top left, as large as it is drawn.
inline constexpr std::string_view kLegendOverlay =
    "\t<ScreenOverlay>\r\n"
    "\t\t<name>Legend</name>\r\n"
    "\t\t<Icon>\r\n"
    "\t\t\t<href>%s</href>\r\n"
    "\t\t</Icon>\r\n"
    "\t\t<overlayXY x=\"0\" y=\"1\" xunits=\"fraction\" yunits=\"fraction\"/>\r\n"
    "\t\t<screenXY x=\"10\" y=\"0.98\" xunits=\"pixels\" yunits=\"fraction\"/>\r\n"
    "\t\t<size x=\"0\" y=\"0\" xunits=\"pixels\" yunits=\"pixels\"/>\r\n"
    "\t</ScreenOverlay>\r\n";

inline constexpr std::string_view kDocumentClose =
    "</Document>\r\n"
    "</kml>\r\n";

}  // namespace convert::kml22
