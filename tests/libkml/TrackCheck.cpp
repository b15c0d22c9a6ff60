// libkml-track-check FILE...: reads each KML 2.2 document with libkml, as a third-party viewer
// would, and checks what a time slider relies on. A FILE named *.kmz is opened with libkml's
// KmzFile, which must find its document and the Start and End icons it refers to. For each file it
// prints one line: the path's kind and its count of positions, with a track's first and last times
// ("track 11 FIRST LAST", "line 4"); for a path of several segments their count too, and its
// earliest and latest times ("tracks 3 11 EARLIEST LATEST", "lines 2 4"); "empty" for a document
// without placemarks, or what is wrong; it exits with 1 when any file is wrong.
//
// A track holds as many `when` elements as `gx:coord` ones, every `when` before the first
// coordinate, in strictly increasing time; the path's TimeSpan runs from its earliest `when` to
// its latest, and Start and End stand at the first and last position, stamped with their times.
// The tracks of a gx:MultiTrack are not joined (gx:interpolate 0). Every array of the receiver's
// values in a track holds one value for each `when`.
//
// A path coloured by a field comes as placemarks styled "#color-N", each of its own Style with a
// LineStyle: lines, or in time the tracks of a gx:MultiTrack that does not join them, each track
// with its times and arrays as a path's; their pieces (two positions one after the other) must
// be the path's pieces within its segments, each once, where the document has a path beside. The
// line then ends with " colours PLACEMARKS PIECES" ("colours 5 120" alone for a path drawn only
// in colours, "colours in time 5 120" of tracks). The
// points of --points, placemarks styled "#fix", must stand at the path's positions in its order,
// each with a time where the path is a track: " points COUNT".

#include <kml/dom.h>
#include <kml/dom/visitor_driver.h>
#include <kml/engine.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A `when` text as numbers that sort as the times do, a leap second's 60 included.
using Instant = std::tuple<int, int, int, int, int, int, long>;

std::optional<Instant> ReadWhen(const std::string& text) {
    static const std::regex form(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(\.(\d{1,9}))?Z)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) {
        return std::nullopt;
    }
    std::string fraction = m[8].str();
    fraction.resize(9, '0');
    return Instant{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),    std::stoi(m[4]),
                   std::stoi(m[5]), std::stoi(m[6]), std::stol(fraction)};
}

struct Segment {
    std::vector<kmlbase::Vec3> position;
    std::vector<std::string> whens;
    // A track's arrays of the receiver's values: each one's name and count of values.
    std::vector<std::pair<std::string, std::size_t>> arrays;
};

struct Placemark {
    std::string name;
    std::string styleUrl;
    std::string when;                     // its TimeStamp's
    std::string begin, end;               // its TimeSpan's
    std::vector<kmlbase::Vec3> position;  // a point's one, a path's every one
    std::vector<Segment> segments;        // a path's
    bool track = false;
    bool line = false;
    bool point = false;  // a Point alone
    bool multi = false;
    bool interpolated = false;  // a gx:MultiTrack that joins its tracks
};

Segment LineSegment(const kmldom::LineStringPtr& line) {
    Segment segment;
    const auto coordinates = line->get_coordinates();
    for (size_t i = 0; coordinates && i < coordinates->get_coordinates_array_size(); ++i) {
        segment.position.push_back(coordinates->get_coordinates_array_at(i));
    }
    return segment;
}

Segment TrackSegment(const kmldom::GxTrackPtr& track) {
    Segment segment;
    for (size_t i = 0; i < track->get_when_array_size(); ++i) {
        segment.whens.push_back(track->get_when_array_at(i));
    }
    for (size_t i = 0; i < track->get_gx_coord_array_size(); ++i) {
        segment.position.push_back(track->get_gx_coord_array_at(i));
    }
    if (track->has_extendeddata()) {
        const kmldom::ExtendedDataPtr& data = track->get_extendeddata();
        for (size_t i = 0; i < data->get_schemadata_array_size(); ++i) {
            const kmldom::SchemaDataPtr& schemaData = data->get_schemadata_array_at(i);
            for (size_t j = 0; j < schemaData->get_gx_simplearraydata_array_size(); ++j) {
                const auto& array = schemaData->get_gx_simplearraydata_array_at(j);
                segment.arrays.emplace_back(array->get_name(), array->get_gx_value_array_size());
            }
        }
    }
    return segment;
}

class Placemarks : public kmldom::Visitor {
public:
    void VisitPlacemark(const kmldom::PlacemarkPtr& element) override {
        Placemark p;
        p.name = element->get_name();
        p.styleUrl = element->get_styleurl();
        if (const auto stamp = kmldom::AsTimeStamp(element->get_timeprimitive())) {
            p.when = stamp->get_when();
        }
        if (const auto span = kmldom::AsTimeSpan(element->get_timeprimitive())) {
            p.begin = span->get_begin();
            p.end = span->get_end();
        }
        const kmldom::GeometryPtr geometry = element->get_geometry();
        if (const auto point = kmldom::AsPoint(geometry); point && point->has_coordinates()) {
            p.point = true;
            const auto coordinates = point->get_coordinates();
            for (size_t i = 0; i < coordinates->get_coordinates_array_size(); ++i) {
                p.position.push_back(coordinates->get_coordinates_array_at(i));
            }
        }
        if (const auto line = kmldom::AsLineString(geometry)) {
            p.line = true;
            p.segments.push_back(LineSegment(line));
        }
        if (const auto track = kmldom::AsGxTrack(geometry)) {
            p.track = true;
            p.segments.push_back(TrackSegment(track));
        }
        if (const auto lines = kmldom::AsMultiGeometry(geometry)) {
            p.line = p.multi = true;
            for (size_t i = 0; i < lines->get_geometry_array_size(); ++i) {
                const kmldom::GeometryPtr& part = lines->get_geometry_array_at(i);
                if (const auto line = kmldom::AsLineString(part)) {
                    p.segments.push_back(LineSegment(line));
                }
                // A segment of one position is its point.
                if (const auto point = kmldom::AsPoint(part); point && point->has_coordinates()) {
                    p.segments.push_back({});
                    p.segments.back().position.push_back(
                        point->get_coordinates()->get_coordinates_array_at(0));
                }
            }
        }
        if (const auto tracks = kmldom::AsGxMultiTrack(geometry)) {
            p.track = p.multi = true;
            p.interpolated = !tracks->has_gx_interpolate() || tracks->get_gx_interpolate();
            for (size_t i = 0; i < tracks->get_gx_track_array_size(); ++i) {
                p.segments.push_back(TrackSegment(tracks->get_gx_track_array_at(i)));
            }
        }
        for (const Segment& segment : p.segments) {
            p.position.insert(p.position.end(), segment.position.begin(), segment.position.end());
        }
        found.push_back(p);
    }

    void VisitStyle(const kmldom::StylePtr& element) override {
        if (element->has_linestyle() && element->get_linestyle()->has_color()) {
            lineStyles.push_back("#" + element->get_id());
        }
    }

    std::vector<Placemark> found;
    std::vector<std::string> lineStyles;  // "#id" of each Style with a line colour
};

using Piece = std::pair<std::tuple<double, double, double>, std::tuple<double, double, double>>;

std::tuple<double, double, double> Key(const kmlbase::Vec3& v) {
    return {v.get_longitude(), v.get_latitude(), v.get_altitude()};
}

// The pieces of the segments' lines, sorted.
std::vector<Piece> PiecesOf(const std::vector<Segment>& segments) {
    std::vector<Piece> pieces;
    for (const Segment& segment : segments) {
        for (std::size_t i = 1; i < segment.position.size(); ++i) {
            pieces.emplace_back(Key(segment.position[i - 1]), Key(segment.position[i]));
        }
    }
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

bool Same(const kmlbase::Vec3& a, const kmlbase::Vec3& b) {
    return a.get_longitude() == b.get_longitude() && a.get_latitude() == b.get_latitude() &&
           a.get_altitude() == b.get_altitude();
}

// The placemarks styled `style`, taken out of `found`.
std::vector<Placemark> TakeStyled(std::vector<Placemark>& found, const std::string& style) {
    std::vector<Placemark> styled;
    std::vector<Placemark> others;
    for (Placemark& p : found) {
        (p.styleUrl == style ? styled : others).push_back(std::move(p));
    }
    found = std::move(others);
    return styled;
}

// What is wrong with the points of --points, or "" with `summary` set; `path` is the path's
// placemark where there is one.
std::string CheckPoints(const std::vector<Placemark>& points, const Placemark* path,
                        std::string& summary) {
    if (points.empty()) {
        return "";
    }
    for (const Placemark& p : points) {
        if (p.position.size() != 1 || p.line || p.track) {
            return "the fix " + p.name + " is no point";
        }
        if (path != nullptr && path->track && p.when.empty()) {
            return "the fix " + p.name + " has no time on a track in time";
        }
    }
    if (path != nullptr) {
        if (points.size() != path->position.size()) {
            return std::to_string(points.size()) + " fixes for " +
                   std::to_string(path->position.size()) + " positions of the path";
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!Same(points[i].position[0], path->position[i])) {
                return "the fix " + points[i].name + " is not at the path's position";
            }
        }
    }
    summary = " points " + std::to_string(points.size());
    return "";
}

// What is wrong with the coloured placemarks (taken out of `found`), or "" with `summary` set;
// `path` is the path in time where there is one.
std::string CheckColours(std::vector<Placemark>& found, const std::vector<std::string>& styles,
                         std::string& summary) {
    std::vector<Placemark> coloured;
    std::vector<Placemark> others;
    for (Placemark& p : found) {
        (p.styleUrl.rfind("#color-", 0) == 0 ? coloured : others).push_back(std::move(p));
    }
    found = std::move(others);
    if (coloured.empty()) {
        return "";
    }
    std::vector<Segment> lines;
    for (const Placemark& p : coloured) {
        if (std::find(styles.begin(), styles.end(), p.styleUrl) == styles.end()) {
            return "the coloured placemark " + p.name + " has no Style " + p.styleUrl;
        }
        if (!p.multi || (!p.line && !p.track) || p.interpolated) {
            return "the coloured placemark " + p.name +
                   " is no MultiGeometry of lines nor a gx:MultiTrack of tracks apart";
        }
        if (p.track != coloured.front().track) {
            return "coloured lines beside coloured tracks";
        }
        for (const Segment& segment : p.segments) {
            if (segment.position.size() < 2) {
                return "a coloured piece of fewer than two positions in " + p.name;
            }
            if (p.track && segment.whens.size() != segment.position.size()) {
                return "a coloured track of " + std::to_string(segment.whens.size()) +
                       " when elements for " + std::to_string(segment.position.size()) +
                       " gx:coord in " + p.name;
            }
            for (const auto& [name, values] : segment.arrays) {
                if (values != segment.whens.size()) {
                    return "the array " + name + " of a coloured track holds " +
                           std::to_string(values) + " values for " +
                           std::to_string(segment.whens.size()) + " times";
                }
            }
        }
        lines.insert(lines.end(), p.segments.begin(), p.segments.end());
    }
    const std::vector<Piece> pieces = PiecesOf(lines);
    if (found.size() == 3 && PiecesOf(found[1].segments) != pieces) {
        return "the coloured pieces are not the path's pieces, each once";
    }
    summary = std::string(coloured.front().track ? "colours in time " : "colours ") +
              std::to_string(coloured.size()) + " " + std::to_string(pieces.size());
    return "";
}

std::string Check(const Placemarks& visitor, const std::string& text, std::string& summary);
std::string CheckPlacemarks(Placemarks& visitor, const std::string& text, std::string& summary);

// What is wrong with the document's text, or "" with `summary` set.
std::string Check(const std::string& text, std::string& summary) {
    std::string errors;
    const kmlengine::KmlFilePtr file = kmlengine::KmlFile::CreateFromParse(text, &errors);
    if (!file) {
        return "libkml cannot parse it: " + errors;
    }
    Placemarks visitor;
    kmldom::SimplePreorderDriver(&visitor).Visit(file->get_root());
    const std::vector<Placemark> points = TakeStyled(visitor.found, "#fix");
    std::string pointsSummary;
    if (std::string fault = CheckPoints(
            points, visitor.found.size() == 3 ? &visitor.found[1] : nullptr, pointsSummary);
        !fault.empty()) {
        return fault;
    }
    std::string fault = CheckPlacemarks(visitor, text, summary);
    summary += pointsSummary;
    return fault;
}

// What is wrong with the placemarks other than the points, or "" with `summary` set.
std::string CheckPlacemarks(Placemarks& visitor, const std::string& text, std::string& summary) {
    std::string colours;
    if (std::string fault = CheckColours(visitor.found, visitor.lineStyles, colours);
        !fault.empty()) {
        return fault;
    }
    // A path of one fix has no piece to colour.
    if (colours.empty() && visitor.found.size() == 2 &&
        text.find("<Folder>") != std::string::npos) {
        colours = "colours 0 0";
    }
    if (visitor.found.size() == 2 && !colours.empty()) {
        summary = colours;
        return visitor.found[0].name == "Start" && visitor.found[1].name == "End"
                   ? ""
                   : "a coloured path without Start and End";
    }
    if (!colours.empty()) {
        const std::string fault = Check(visitor, text, summary);
        summary += " " + colours;
        return fault;
    }
    return Check(visitor, text, summary);
}

// What is wrong with the placemarks of a path, or "" with `summary` set.
std::string Check(const Placemarks& visitor, const std::string& text, std::string& summary) {
    if (visitor.found.empty()) {
        summary = "empty";
        return "";
    }
    if (visitor.found.size() != 3) {
        return std::to_string(visitor.found.size()) + " placemarks, not Start, a path and End";
    }
    const Placemark& start = visitor.found[0];
    Placemark path = visitor.found[1];
    const Placemark& end = visitor.found[2];
    // A path of one position is its point: a line of that one.
    if (path.point && path.position.size() == 1) {
        path.line = true;
        path.segments.push_back({});
        path.segments.back().position = path.position;
    }
    if (start.name != "Start" || end.name != "End" || start.position.size() != 1 ||
        end.position.size() != 1) {
        return "Start and End are not the first and last placemarks, each a point";
    }
    if (!path.track && !path.line) {
        return "the path is neither a gx:Track nor a LineString, nor several of them";
    }
    for (const Segment& segment : path.segments) {
        if (segment.position.empty()) {
            return "a segment without a position";
        }
    }
    if (path.position.empty() || !Same(start.position[0], path.position.front()) ||
        !Same(end.position[0], path.position.back())) {
        return "Start and End do not stand at the path's first and last positions";
    }
    const std::string count = (path.multi ? std::to_string(path.segments.size()) + " " : "") +
                              std::to_string(path.position.size());
    if (path.line) {
        summary = (path.multi ? "lines " : "line ") + count;
        return "";
    }
    if (path.interpolated) {
        return "the gx:MultiTrack joins its tracks";
    }
    std::size_t whens = 0;
    std::string earliest, latest;
    std::optional<Instant> first, last;
    for (const Segment& segment : path.segments) {
        if (segment.whens.size() != segment.position.size()) {
            return std::to_string(segment.whens.size()) + " when elements for " +
                   std::to_string(segment.position.size()) + " gx:coord";
        }
        // One value of each array for each time.
        for (const auto& [name, values] : segment.arrays) {
            if (values != segment.whens.size()) {
                return "the array " + name + " holds " + std::to_string(values) + " values for " +
                       std::to_string(segment.whens.size()) + " when elements";
            }
        }
        whens += segment.whens.size();
        std::optional<Instant> previous;
        for (const std::string& when : segment.whens) {
            const std::optional<Instant> instant = ReadWhen(when);
            if (!instant) {
                return "a when that is no UTC time: " + when;
            }
            if (previous && !(*previous < *instant)) {
                return "time does not increase at " + when;
            }
            previous = instant;
            if (!first || *instant < *first) {
                first = instant;
                earliest = when;
            }
            if (!last || *last < *instant) {
                last = instant;
                latest = when;
            }
        }
    }
    if (whens < 2) {
        return "a track of fewer than two times";
    }
    // libkml keeps the two lists apart; their order is the text's.
    for (std::size_t track = text.find("<gx:Track>"); track != std::string::npos;
         track = text.find("<gx:Track>", track + 1)) {
        if (text.rfind("<when>", text.find("</gx:Track>", track)) >
            text.find("<gx:coord>", track)) {
            return "a when comes after the first gx:coord";
        }
    }
    if (path.begin != earliest || path.end != latest) {
        return "the TimeSpan is not from the earliest when to the latest";
    }
    if (start.when != path.segments.front().whens.front() ||
        end.when != path.segments.back().whens.back()) {
        return "Start and End are not stamped with the track's first and last times";
    }
    summary = (path.multi ? "tracks " : "track ") + count + " " + earliest + " " + latest;
    return "";
}

}  // namespace

// The document of a KMZ, after checking that the icons it names are in it as PNG files; or
// what is wrong.
std::string ReadKmz(const std::string& path, std::string& document) {
    const kmlengine::KmzFilePtr kmz(kmlengine::KmzFile::OpenFromFile(path.c_str()));
    if (!kmz) {
        return "libkml's KmzFile cannot open it";
    }
    if (!kmz->ReadKml(&document)) {
        return "libkml's KmzFile finds no KML document in it";
    }
    static const std::regex href("<href>([^<]*)</href>");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), href);
         it != std::sregex_iterator(); ++it) {
        std::string png;
        if (!kmz->ReadFile((*it)[1].str().c_str(), &png) || png.rfind("\x89PNG", 0) != 0) {
            return "the icon " + (*it)[1].str() + " is not in it as a PNG file";
        }
    }
    return "";
}

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::string text;
        std::string fault;
        if (path.size() > 4 && path.substr(path.size() - 4) == ".kmz") {
            fault = ReadKmz(path, text);
        } else {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            text = bytes.str();
            fault = in ? "" : "cannot be read";
        }
        std::string summary;
        if (fault.empty()) {
            fault = Check(text, summary);
        }
        if (fault.empty()) {
            std::cout << argv[i] << ": " << summary << "\n";
        } else {
            std::cout << argv[i] << ": FAILED: " << fault << "\n";
            status = 1;
        }
    }
    return status;
}
