/*
 * Builds the exact text of a KML document for comparison with the converter's output, byte for
 * byte. ExpectedDocument appends the header, the styles and the folder in order, and adds the
 * start point, the path and the end point only when there are positions. Coordinates and view
 * values arrive as finished strings, so number formatting is the caller's part of the expectation.
 */
#include "tests/support/ExpectedKml.h"

#include <initializer_list>

namespace testing_support {

namespace {

// Joins lines with CR LF after each.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        // An empty string in the list becomes a blank line: {"a", ""} gives "a\r\n\r\n". Many
        // blocks below end with one for that reason.
        out += "\r\n";
    }
    return out;
}

// The marker's height is a literal 0 and `p.height` is not used, unlike in the path's coordinate
// lines.
std::string Point(const std::string& name, const ExpectedPosition& p) {
    return Lines({"\t\t<Placemark>", "\t\t\t<name>" + name + "</name>",
                  "\t\t\t<styleUrl>#MyDefaultStyles</styleUrl>", "\t\t\t<Point>",
                  "\t\t\t\t<extrude>1</extrude>", "\t\t\t\t<tessellate>0</tessellate>",
                  "\t\t\t\t<altitudeMode>clampToGround</altitudeMode>", "\t\t\t\t<coordinates>",
                  "\t\t\t\t\t" + p.longitude + "," + p.latitude + ",0", "\t\t\t\t</coordinates>",
                  "\t\t\t</Point>", "\t\t</Placemark>", ""});
}

}  // namespace

// Longitude comes first, as KML orders coordinates: longitude "1.5", latitude "48.2" and height
// "120" give "1.5,48.2,120" after five tabs.
std::string ExpectedCoordinateLine(const ExpectedPosition& p) {
    return "\t\t\t\t\t" + p.longitude + "," + p.latitude + "," + p.height + "\r\n";
}

std::string ExpectedDocument(const std::string& inputPath,
                             const std::vector<ExpectedPosition>& positions,
                             const ExpectedView& view) {
    // `inputPath` goes in as it stands, with no XML escaping, so a caller must pass a path with
    // special characters in the form the document should show.
    std::string doc = Lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                             "<kml xmlns=\"http://earth.google.com/kml/2.0\">", "", "<Document>",
                             "\t<name>Source file : " + inputPath + "</name>",
                             "\t<description>File containing a path and points</description>",
                             "\t<open>1</open>", ""});
    // The space after the closing style comment is part of the expected bytes; trimming it would
    // make the comparison fail.
    doc += Lines({"\t<!-- Begin Style Definitions -->",
                  "\t<Style id=\"MyDefaultStyles\">",
                  "",
                  "\t\t<LineStyle id=\"line1\">",
                  "\t\t\t<color>ff0000ff</color>",
                  "\t\t\t<width>5</width>",
                  "\t\t</LineStyle>",
                  "",
                  "\t\t<IconStyle id=\"icon1\">",
                  "\t\t\t<Icon>",
                  "\t\t\t\t<href>root://icons/palette-3.png</href>",
                  "\t\t\t\t<x>96</x>",
                  "\t\t\t\t<y>160</y>",
                  "\t\t\t\t<w>32</w>",
                  "\t\t\t\t<h>32</h>",
                  "\t\t\t</Icon>",
                  "\t\t</IconStyle>",
                  "",
                  "\t</Style>",
                  "\t<!-- End Style Definitions --> ",
                  ""});
    doc += Lines({"\t<Folder>", "\t\t<name>A path</name>",
                  "\t\t<description>A description</description>", ""});
    // Without positions the folder keeps its name and description but holds no placemarks.
    if (!positions.empty()) {
        const ExpectedPosition& first = positions.front();
        doc += Point("Start", first);
        doc += Lines({"\t\t<Placemark>", "\t\t\t<name>The Path</name>",
                      "\t\t\t<styleUrl>#MyDefaultStyles</styleUrl>",
                      "\t\t\t<visibility>1</visibility>", ""});
        // The view looks at the first position, the same one that the start marker uses.
        doc += Lines({"\t\t\t<LookAt>", "\t\t\t\t<longitude>" + first.longitude + "</longitude>",
                      "\t\t\t\t<latitude>" + first.latitude + "</latitude>",
                      "\t\t\t\t<range>" + view.range + "</range>",
                      "\t\t\t\t<tilt>" + view.tilt + "</tilt>",
                      "\t\t\t\t<heading>" + view.heading + "</heading>", "\t\t\t</LookAt>", ""});
        doc += Lines({"\t\t\t<LineString>", "\t\t\t\t<extrude>1</extrude>",
                      "\t\t\t\t<tessellate>1</tessellate>",
                      "\t\t\t\t<altitudeMode>clampToGround</altitudeMode>", "",
                      "\t\t\t\t<coordinates>"});
        for (const auto& p : positions) {
            doc += ExpectedCoordinateLine(p);
        }
        doc += Lines({"\t\t\t\t</coordinates>", "", "\t\t\t</LineString>", ""});
        doc += Lines({"\t\t</Placemark>", ""});
        // With a single position, front() and back() are the same, so the start and end markers
        // share its coordinates and the path has one line.
        doc += Point("End", positions.back());
    }
    doc += Lines({"\t</Folder>", "", "</Document>", ""});
    // Added outside Lines because the document ends right after this tag, with no CR LF.
    doc += "</kml>";
    return doc;
}

}  // namespace testing_support
