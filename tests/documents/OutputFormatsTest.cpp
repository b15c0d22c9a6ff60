// The document a run writes, chosen by the output's name or by --kmz and --gpx, and the usage
// errors of a choice that contradicts the name.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WithoutTrackNotes;
using testing_support::WriteBytes;

const std::string kLog =
    "$GPRMC,120000,A,4807.038,N,01131.000,E,0.0,0.0,150326,,\r\n"
    "$GPGGA,120001,4807.048,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,\r\n";

// What a document's bytes are.
std::string Kind(const std::string& bytes) {
    if (bytes.rfind("PK\x03\x04", 0) == 0) {
        return "kmz";
    }
    if (bytes.find("<gpx version=\"1.1\"") != std::string::npos) {
        return "gpx";
    }
    if (bytes.find("xmlns=\"http://www.opengis.net/kml/2.2\"") != std::string::npos) {
        return "kml 2.2";
    }
    return bytes.find("<kml") != std::string::npos ? "kml 2.0" : "none";
}

TEST(OutputFormatsTest, TheNameOrAnOptionChoosesTheFormat) {
    const struct {
        std::vector<std::string> args;
        std::string file;  // where the document goes ("" for standard output)
        std::string kind;
    } cases[] = {
        {{"a.log"}, "a.log.kml", "kml 2.0"},
        {{"-o", "x.kml", "a.log"}, "x.kml", "kml 2.0"},
        {{"-o", "x.kmz", "a.log"}, "x.kmz", "kmz"},
        {{"-o", "x.KmZ", "a.log"}, "x.KmZ", "kmz"},
        {{"-o", "x.gpx", "a.log"}, "x.gpx", "gpx"},
        {{"-o", "x.GPX", "--time", "a.log"}, "x.GPX", "gpx"},
        {{"--kmz", "a.log"}, "a.log.kmz", "kmz"},
        {{"--gpx", "a.log"}, "a.log.gpx", "gpx"},
        {{"--kmz", "-o", "x.zip", "a.log"}, "x.zip", "kmz"},
        {{"--gpx", "-o", "x.txt", "a.log"}, "x.txt", "gpx"},
        {{"--kmz", "-o", "x.kmz", "a.log"}, "x.kmz", "kmz"},
        {{"--time", "-o", "x.kmlx", "a.log"}, "x.kmlx", "kml 2.2"},
        {{"--kmz", "-o", "-", "a.log"}, "", "kmz"},
        {{"--gpx", "-o", "-", "a.log"}, "", "gpx"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        TempDir dir;
        WriteBytes(dir.File("a.log"), kLog);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "-q");
        const Outcome run = RunConvert(dir, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Kind(c.file.empty() ? run.out : ReadBytes(dir.File(c.file))), c.kind);
    }
}

// A document of fixes is named by its log's file name, which readers take for a layer's name;
// its description tells the log's path as given. The KML 2.0 document keeps the path.
TEST(OutputFormatsTest, TheDocumentIsNamedByItsLogsFileName) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("logs/day 1"));
    WriteBytes(dir.File("logs/day 1/a.log"), kLog);
    const std::string path = "logs/day 1/a.log";
    struct Case {
        const char* option;
        std::vector<std::string> names;
        std::string path;
    };
    for (const Case& c :
         {Case{"--time", {"a.log", "Start", "The Path"}, "<description>Log: " + path},
          Case{"--gpx", {"a.log", "a.log"}, "<desc>Log: " + path},
          Case{"--geojson", {"Start", "a.log", "End"}, "\"log\": \"" + path + "\""},
          Case{"-v",
               {"Source file : logs/day 1/a.log", "A path", "Start"},
               "<description>A description</description>"}}) {
        const Outcome run = RunConvert(dir, {"-q", c.option, "-o", "-", path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> names = AllMatches(run.out, "<name>([^<]*)</name>");
        if (names.empty()) {
            names = AllMatches(run.out, "\"name\": \"([^\"]*)\"");
        }
        names.resize(std::min(names.size(), c.names.size()));
        EXPECT_EQ(names, c.names) << c.option;
        EXPECT_NE(run.out.find(c.path), std::string::npos) << c.option << run.out;
    }
}

TEST(OutputFormatsTest, AFormatOptionThatContradictsTheNameIsAUsageError) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--gpx", "-o", "x.kml"}, "--gpx writes a GPX document, not one named 'x.kml'"},
        {{"--gpx", "-o", "x.KMZ"}, "--gpx writes a GPX document, not one named 'x.KMZ'"},
        {{"--kmz", "-o", "x.gpx"}, "--kmz writes a KMZ document, not one named 'x.gpx'"},
        {{"--kmz", "-o", "x.kml"}, "--kmz writes a KMZ document, not one named 'x.kml'"},
        {{"--kmz", "--gpx"}, "--kmz and --gpx ask for two formats: give one"},
    };
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("a.log");
        const Outcome run = RunConvert(dir, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "ostrel-convert: " + c.message + "\nTry 'ostrel-convert --help'.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.kml")));
}

// A KMZ and a GPX document go through the KML file's replacement: a run that fails leaves the
// earlier one byte for byte; one that succeeds gives the same bytes each time.
TEST(OutputFormatsTest, KmzAndGpxAreReplacedWholeAndReproducibly) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    for (const char* file : {"x.kmz", "x.gpx"}) {
        SCOPED_TRACE(file);
        WriteBytes(dir.File(file), "earlier");
        const Outcome failed = RunConvert(dir, {"-q", "-o", file, "missing.log"});
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_EQ(ReadBytes(dir.File(file)), "earlier");
        ASSERT_EQ(RunConvert(dir, {"-q", "--time", "-o", file, "a.log"}).exitCode, 0);
        const std::string first = ReadBytes(dir.File(file));
        ASSERT_EQ(RunConvert(dir, {"-q", "--time", "-o", file, "a.log"}).exitCode, 0);
        EXPECT_EQ(ReadBytes(dir.File(file)), first);
        EXPECT_EQ(RunConvert(
                      dir, {"-q", "--time", "-o", "-", file[3] == 'm' ? "--kmz" : "--gpx", "a.log"})
                      .out,
                  first);
    }
}

// A GPX point carries what its fix has: the GGA's height, the time, its geoid height, DGPS as
// its fix, the satellites and HDOP; an RMC's fix its position, time, speed and course.
TEST(OutputFormatsTest, GpxPointsCarryWhatTheirFixHas) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog + "$GPGGA,235960,4807.058,N,01131.000,E,1,,x,5,M,,M,,\r\n");
    const Outcome run = RunConvert(
        dir, {"-q", "--gpx", "-o", "-", "--date", "2026-03-15", "--split-time", "1h", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("<trkpt lat=\"48.11730000000\" lon=\"11.51666666667\">"
                           "<time>2026-03-15T12:00:00Z</time><extensions>"
                           "<gpxtpx:TrackPointExtension><gpxtpx:speed>0</gpxtpx:speed>"
                           "<gpxtpx:course>0.0</gpxtpx:course></gpxtpx:TrackPointExtension>"
                           "</extensions></trkpt>"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("<trkpt lat=\"48.11746666667\" lon=\"11.51666666667\"><ele>545.4</ele>"
                           "<time>2026-03-15T12:00:01Z</time><geoidheight>46.9</geoidheight>"
                           "<fix>dgps</fix><sat>8</sat>"
                           "<hdop>0.9</hdop></trkpt>"),
              std::string::npos)
        << run.out;
    // A leap second has no time in GPX: its point has none.
    EXPECT_NE(run.out.find("<trkpt lat=\"48.11763333333\" lon=\"11.51666666667\"><ele>5</ele>"
                           "</trkpt>"),
              std::string::npos)
        << run.out;
    // The metadata and the track describe it by its statistics, with that point after the
    // split of an hour; its time is its first.
    const std::string description =
        "<desc>Log: a.log\nFixes: 3\nSegments: 2\nLength: 19 m\nStart: 2026-03-15 12:00:00 UTC\n";
    EXPECT_NE(run.out.find("<metadata>\r\n\t\t<name>a.log</name>\r\n\t\t" + description),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("</desc>\r\n\t\t<time>2026-03-15T12:00:00Z</time>\r\n\t\t<bounds"),
              std::string::npos);
    EXPECT_NE(run.out.find("<trk>\r\n\t\t<name>a.log</name>\r\n\t\t" + description),
              std::string::npos);
}

// The documents of fixes hold only what their coordinate types allow: GPX's longitude 180 is
// -180, and a position beyond 90 degrees of latitude or 180 of longitude is left out of the
// KML 2.2 and GPX documents and counted; the KML 2.0 document keeps it as it is.
TEST(OutputFormatsTest, PositionsStayWithinTheCoordinateTypes) {
    TempDir dir;
    WriteBytes(dir.File("a.log"),
               "$GPRMC,120000,A,1000.000,N,18000.000,E,0,0,150626,,\r\n"
               "$GPRMC,120001,A,9100.000,N,01000.000,E,0,0,150626,,\r\n"
               "$GPRMC,120002,A,1000.000,N,18100.000,W,0,0,150626,,\r\n"
               "$GPRMC,120003,A,1000.000,N,17959.000,W,0,0,150626,,\r\n");
    const std::string note =
        "ostrel-convert: a.log: 2 positions beyond 90\u00b0 of latitude or "
        "180\u00b0 of longitude left out (the first on line 2)\n";
    const Outcome gpx = RunConvert(dir, {"-o", "-", "--gpx", "a.log"});
    EXPECT_EQ(WithoutTrackNotes(gpx.err), note);
    EXPECT_EQ(AllMatches(gpx.out, "<trkpt lat=\"([^\"]*\" lon=\"[^\"]*)\""),
              (std::vector<std::string>{"10.00000000000\" lon=\"-180.00000000000",
                                        "10.00000000000\" lon=\"-179.98333333333"}));
    EXPECT_NE(gpx.out.find("minlon=\"-180.00000000000\" maxlat=\"10.00000000000\" "
                           "maxlon=\"-179.98333333333\""),
              std::string::npos)
        << gpx.out;
    const Outcome kml22 = RunConvert(dir, {"-o", "-", "--time", "a.log"});
    EXPECT_EQ(WithoutTrackNotes(kml22.err), note);
    EXPECT_EQ(AllMatches(kml22.out, "<gx:coord>([^ ]*) "),
              (std::vector<std::string>{"180.00000000000", "-179.98333333333"}));
    const Outcome kml20 = RunConvert(dir, {"-q", "-o", "-", "a.log"});
    EXPECT_NE(kml20.out.find("91.00000000000"), std::string::npos) << kml20.out;
}

}  // namespace
