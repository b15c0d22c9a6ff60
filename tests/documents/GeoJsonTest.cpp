// The GeoJSON document's heights above the ellipsoid, against values worked out by hand, and its
// texts as JSON strings, whatever bytes a log's name holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/InProcessRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::ConvertInProcess;
using testing_support::Outcome;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Converts short NMEA logs to GeoJSON in process and compares the text that comes back with exact
// strings. Document writes the log under the given name in a temporary directory, expects exit
// code 0 and returns what was written to standard output, so a test hands it log bytes and
// searches the result. The test of dimensions calls the converter itself, because it needs more
// options and also reads the messages in run.err.
std::string Document(const std::string& log, const std::string& name = "a.log") {
    TempDir dir;
    WriteBytes(dir.File(name), log);
    const Outcome run = ConvertInProcess(dir, {"-q", "--geojson", "-o", "-", name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

TEST(GeoJsonTest, TheThirdCoordinateIsTheHeightAboveTheEllipsoid) {
    struct Case {
        const char* what;
        const char* sentence;
        const char* position;
    };
    // Positions are longitude first, in degrees: 4807.038 is 48 + 7.038 / 60 = 48.1173, and
    // 01131.000 is 11 + 31 / 60 = 11.51666666667. The third number is the sum of height and
    // separation: 545.4 + 46.9 = 592.3, and 10 + (-20.55) = -10.55.
    const std::vector<Case> cases = {
        {"GGA's height above the geoid and the geoid's separation",
         "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
         "[11.51666666667, 48.11730000000, 592.3]"},
        {"a geoid below the ellipsoid",
         "$GPGGA,120000,4807.038,S,01131.000,W,1,08,0.9,10,M,-20.55,M,,",
         "[-11.51666666667, -48.11730000000, -10.55]"},
        {"GNS's, the same fields", "$GPGNS,120000,4807.038,N,01131.000,E,AA,08,0.9,545.4,46.9,,",
         "[11.51666666667, 48.11730000000, 592.3]"},
        {"without the separation: which height it is would be a guess",
         "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,",
         "[11.51666666667, 48.11730000000]"},
        {"without a height", "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,",
         "[11.51666666667, 48.11730000000]"},
        {"an RMC gives no height", "$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,150326,,",
         "[11.51666666667, 48.11730000000]"},
    };
    for (const Case& c : cases) {
        // Two fixes at one place, a second apart.
        std::string later = c.sentence;
        // The first "120000" is the time, right after the tag. The sentences carry no checksum, so
        // changing the time leaves nothing else to adapt.
        later.replace(later.find("120000"), 6, "120001");
        const std::string document = Document(std::string(c.sentence) + "\r\n" + later + "\r\n");
        // Three matches are expected: a point, the line and a point. The pattern stops at the
        // first closing bracket, so the line yields its opening bracket and first vertex, hence
        // the extra "[" before the position.
        EXPECT_EQ(AllMatches(document, "\"coordinates\": (\\[[^\\]]*\\])"),
                  (std::vector<std::string>{c.position, "[" + std::string(c.position), c.position}))
            << c.what << "\n"
            << document;
    }
}

TEST(GeoJsonTest, NamesAreJsonStringsWhateverTheirBytes) {
    const std::string log = "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n";
    // A quote, a backslash, a tab, Windows-1252's e acute and valid UTF-8.
    const std::string name = "a\"b\\c\td\xE9-\xC3\xBC.log";
    const std::string document = Document(log, name);
    EXPECT_NE(document.find("\"name\": \"a\\\"b\\\\c\\u0009d\xC3\xA9-\xC3\xBC.log\""),
              std::string::npos)
        << document;
}

// Every position of the track has one dimension, as its readers take the first's for all; a
// segment of a single fix is in no line, which needs two positions.
TEST(GeoJsonTest, TheTracksPositionsHaveOneDimensionAndLinesTwoPositions) {
    TempDir dir;
    // The second fix lacks the geoid separation. The last comes 59 minutes 58 seconds after the
    // third, more than the 30 minutes of --split-time, so it is a segment of its own.
    WriteBytes(dir.File("a.log"),
               "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
               "$GPGGA,120001,4807.048,N,01131.000,E,1,08,0.9,545.4,M,,M,,\r\n"
               "$GPGGA,120002,4807.058,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
               "$GPGGA,130000,4807.068,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n");
    const Outcome run = ConvertInProcess(
        dir, {"--geojson", "--split-time", "30min", "--date", "2026-03-15", "-o", "-", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first and third fixes could give 592.3, but the second has no such height, so the three
    // vertices have two numbers each. The fix at 13:00:00 is missing from the line.
    EXPECT_NE(run.out.find("\"geometry\": {\"type\": \"LineString\", \"coordinates\": "
                           "[[11.51666666667, 48.11730000000], [11.51666666667, 48.11746666667], "
                           "[11.51666666667, 48.11763333333]]}"),
              std::string::npos)
        << run.out;
    // One time for each vertex of the line, so the fix left out has none here either. GGA gives a
    // time of day without a date; the day comes from --date.
    EXPECT_NE(run.out.find("\"coordTimes\": [\"2026-03-15T12:00:00Z\", \"2026-03-15T12:00:01Z\", "
                           "\"2026-03-15T12:00:02Z\"]"),
              std::string::npos);
    // End stands at the last fix, with its height.
    EXPECT_NE(run.out.find("{\"name\": \"End\"}, \"geometry\": {\"type\": \"Point\", "
                           "\"coordinates\": [11.51666666667, 48.11780000000, 592.3]}"),
              std::string::npos);
    EXPECT_NE(run.err.find("a.log: 1 segment of a single fix left out of the track's lines, which "
                           "need two positions each\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("a.log: the track's positions have no heights: 1 fix of it has no "
                           "altitude and geoid separation to give one, and web maps read one "
                           "dimension for all its positions\n"),
              std::string::npos)
        << run.err;
}

// GSA carries no position, so there is nothing to place. The whole output is compared, its final
// newline included, and Document still expects exit code 0.
TEST(GeoJsonTest, ALogWithoutPositionsIsAnEmptyCollection) {
    EXPECT_EQ(Document("$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1\r\n"),
              "{\"type\": \"FeatureCollection\", \"features\": []}\n");
}

}  // namespace
