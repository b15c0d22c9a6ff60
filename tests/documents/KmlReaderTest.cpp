// A real KML reader, GDAL's ogrinfo, reads the documents we write: the folder "A path" with the
// placemarks "Start", "The Path" and "End" at the right positions.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Conversion.h"
#include "tests/support/TestFiles.h"

// Converts a log to KML, stores it in a temporary directory and has ogrinfo list it from a child
// process, which receives this process's environment through environ. ConvertToFile returns the
// path of the document, ReadWithOgrinfo runs the program and turns its text into a Listing, and
// the tests compare layers, names and points with what the log should give. Expected positions
// come from Degrees, which shares no code with the converter.
extern char** environ;

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

struct Point {
    double longitude = 0;
    double latitude = 0;
};

struct Feature {
    std::string name;
    std::vector<Point> points;  // one for a point, every vertex for a line string
};

// The exit code stays -1 unless the child was started and ended by itself, so a missing ogrinfo or
// one killed by a signal fails the tests' check for 0.
struct Listing {
    int exitCode = -1;
    std::vector<std::string> layers;
    std::vector<Feature> features;
};

// Takes the inside of a geometry's brackets, such as "11.5 48.1 545,11.6 48.2 546", which gives
// two points. The height that follows each pair is not read.
std::vector<Point> ParsePoints(const std::string& coordinates) {
    std::vector<Point> points;
    std::istringstream list(coordinates);
    for (std::string vertex; std::getline(list, vertex, ',');) {
        std::istringstream numbers(vertex);
        Point p;
        numbers >> p.longitude >> p.latitude;
        points.push_back(p);
    }
    return points;
}

// Runs `ogrinfo -ro -al -q` on the document and reads its listing.
Listing ReadWithOgrinfo(const TempDir& dir, const std::string& kml) {
    const std::string out = dir.File("ogrinfo.txt");
    std::vector<std::string> args = {"ogrinfo", "-ro", "-al", "-q", kml};
    std::vector<char*> argv;
    for (auto& a : args) {
        // These pointers lead into the strings of args, so args must not change until the child
        // has been started.
        argv.push_back(a.data());
    }
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 1 in the child, so ogrinfo's standard output lands there while
    // the test's own is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Listing listing;
    pid_t pid = 0;
    // posix_spawnp looks ogrinfo up in PATH and returns 0 on success, an error number otherwise.
    if (posix_spawnp(&pid, "ogrinfo", &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting also ensures that the listing is complete before it is read below.
        waitpid(pid, &status, 0);
        listing.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);

    static const std::regex layer("Layer name: (.*)");
    static const std::regex name("  Name \\(String\\) = (.*)");
    // Matches geometries with a height alone; a point listed without Z would leave the feature's
    // points empty.
    static const std::regex geometry("  (?:POINT|LINESTRING) Z \\((.*)\\)");
    std::istringstream lines(ReadBytes(out));
    std::smatch m;
    // The listing is read in order: an OGRFeature line opens a feature, and the name and geometry
    // lines after it belong to the latest one. The checks for an empty list keep back() from being
    // called when no feature is open.
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, layer)) {
            listing.layers.push_back(m[1]);
        } else if (line.starts_with("OGRFeature(")) {
            listing.features.emplace_back();
        } else if (std::regex_match(line, m, name) && !listing.features.empty()) {
            listing.features.back().name = m[1];
        } else if (std::regex_match(line, m, geometry) && !listing.features.empty()) {
            listing.features.back().points = ParsePoints(m[1]);
        }
    }
    return listing;
}

// Degrees of an NMEA number and its hemisphere, worked out here on its own.
double Degrees(double nmea, char hemisphere) {
    // The digits above the hundreds are whole degrees, the rest minutes: 3747.0873 is 37 + 47.0873
    // / 60, about 37.784788.
    const double whole = std::floor(nmea / 100);
    const double value = whole + (nmea - whole * 100) / 60;
    return hemisphere == 'S' || hemisphere == 'W' ? -value : value;
}

// 1e-8 degrees is about a millimetre on the ground, so a tiny difference in rounding passes and a
// misplaced digit does not.
void ExpectNear(const Point& got, const Point& want, const std::string& what) {
    EXPECT_NEAR(got.longitude, want.longitude, 1e-8) << what;
    EXPECT_NEAR(got.latitude, want.latitude, 1e-8) << what;
}

std::string ConvertToFile(const TempDir& dir, const std::string& log) {
    const auto run = testing_support::ConvertLog(log);
    EXPECT_EQ(run.result, 0);
    const std::string kml = dir.File("track.kml");
    WriteBytes(kml, run.kml);
    return kml;
}

TEST(KmlReaderTest, ReadsStartPathAndEndAtTheirPositions) {
    TempDir dir;
    // A track of mixed sentences in every hemisphere.
    std::string log = "# recorded while walking\r\n";
    std::vector<Point> track;
    for (int i = 0; i < 60; ++i) {
        // Over 60 fixes the minutes run from 47.0873 to 47.8956 and from 18.8938 down to 17.6489,
        // so they stay below 60. The steps have four decimals, as many as %.4f prints, so the log
        // holds the values that Degrees is given below.
        const double lat = 3747.0873 + i * 0.0137;
        const double lon = 17518.8938 - i * 0.0211;
        // The periods 3 and 4 differ, so all four pairs of hemispheres occur: fix 0 is S and W, 1
        // is N and E, 3 is S and E, 4 is N and W.
        const char ns = i % 3 == 0 ? 'S' : 'N';
        const char ew = i % 4 == 0 ? 'W' : 'E';
        char line[160];
        if (i % 2 == 0) {
            std::snprintf(line, sizeof line,
                          "$GPGGA,0307%02d.000,%.4f,%c,%.4f,%c,1,08,1.1,%d.5,M,23.7,M,,0000*7D\r\n",
                          i, lat, ns, lon, ew, 50 + i);
        } else {
            std::snprintf(line, sizeof line,
                          "$GPRMC,0307%02d.000,A,%.4f,%c,%.4f,%c,0.69,181.39,311214,,,A*7D\r\n", i,
                          lat, ns, lon, ew);
        }
        log += line;
        // GSA has no position, so these lines must add no vertex to the path.
        log += "$GPGSA,A,3,17,28,06,01,30,20,26,13,,,,,1.8,1.1,1.5*33\r\n";
        track.push_back({Degrees(lon, ew), Degrees(lat, ns)});
    }
    const Listing listing = ReadWithOgrinfo(dir, ConvertToFile(dir, log));
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_EQ(listing.layers, std::vector<std::string>{"A path"});
    // Fatal, since the lines below index the three features; the same goes for the size checks
    // before points are read.
    ASSERT_EQ(listing.features.size(), 3u);
    EXPECT_EQ(listing.features[0].name, "Start");
    EXPECT_EQ(listing.features[1].name, "The Path");
    EXPECT_EQ(listing.features[2].name, "End");
    ASSERT_EQ(listing.features[0].points.size(), 1u);
    ASSERT_EQ(listing.features[2].points.size(), 1u);
    ExpectNear(listing.features[0].points[0], track.front(), "Start");
    ExpectNear(listing.features[2].points[0], track.back(), "End");
    // One vertex for each GGA and RMC: none dropped, none doubled, and in the log's order.
    ASSERT_EQ(listing.features[1].points.size(), track.size());
    for (std::size_t i = 0; i < track.size(); ++i) {
        ExpectNear(listing.features[1].points[i], track[i], "vertex " + std::to_string(i));
    }
}

TEST(KmlReaderTest, ADocumentWithoutPositionsHasNoPlacemark) {
    TempDir dir;
    const Listing listing = ReadWithOgrinfo(dir, ConvertToFile(dir, "no positions here\n"));
    EXPECT_EQ(listing.exitCode, 0);
    // The folder is still written and read as a layer; it just holds no features.
    EXPECT_EQ(listing.layers, std::vector<std::string>{"A path"});
    EXPECT_TRUE(listing.features.empty());
}

}  // namespace
