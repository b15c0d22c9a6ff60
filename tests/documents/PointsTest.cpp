// --points: a placemark for each fix of the path, named by its time in the zone asked for, with
// its time stamp on a track in time, its heading from the course and its values as data.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/InProcessRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::ConvertInProcess;
using testing_support::Outcome;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Two fixes: the first with its speed and course, the second from a GGA alone.
const char* const kLog =
    "$GPRMC,235959,A,4807.038,N,01131.000,E,022.4,084.4,311226,,\r\n"
    "$GPGGA,235959,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
    "$GPGGA,000001,4807.138,N,01131.000,E,2,07,1.2,546.0,M,46.9,M,,\r\n";

std::string Document(std::vector<std::string> options, const char* log = kLog) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    options.insert(options.end(), {"-q", "--points", "-o", "-", "a.log"});
    const Outcome run = ConvertInProcess(dir, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out.substr(run.out.find("<name>Fixes</name>"));
}

TEST(PointsTest, EachFixIsAPlacemarkWithItsTimeHeadingAndData) {
    const std::string timed = Document({"--time", "--time-zone", "Europe/Oslo"});
    EXPECT_EQ(AllMatches(timed, "<name>([^<]*)</name>"),
              (std::vector<std::string>{"Fixes", "2027-01-01 00:59:59 +01:00 (Europe/Oslo)",
                                        "2027-01-01 01:00:01 +01:00 (Europe/Oslo)"}));
    EXPECT_EQ(AllMatches(timed, "<TimeStamp><when>([^<]*)</when>"),
              (std::vector<std::string>{"2026-12-31T23:59:59Z", "2027-01-01T00:00:01Z"}));
    // The course turns the first fix's arrow; the second has none.
    EXPECT_EQ(AllMatches(timed, "<heading>([^<]*)</heading>"), (std::vector<std::string>{"84.4"}));
    // Its own style holds the fixes' icon too, as readers take a style's icon from it alone.
    EXPECT_NE(timed.find("<Style><IconStyle><scale>0.6</scale><heading>84.4</heading><Icon><href>"
                         "http://earth.google.com/images/kml-icons/track-directional/track-0.png"
                         "</href></Icon></IconStyle></Style>"),
              std::string::npos);
    EXPECT_EQ(AllMatches(timed,
                         "<Data name=\"speed\"><displayName>Speed \\(km/h\\)</displayName>"
                         "<value>([^<]*)</value>"),
              (std::vector<std::string>{"41.485"}));
    EXPECT_EQ(AllMatches(timed, "<Data name=\"satellites\">.*?<value>([^<]*)</value>"),
              (std::vector<std::string>{"8", "7"}));
    EXPECT_EQ(AllMatches(timed, "<Data name=\"time\">.*?<value>([^<]*)</value>"),
              (std::vector<std::string>{"2026-12-31T23:59:59Z", "2027-01-01T00:00:01Z"}));
    EXPECT_EQ(AllMatches(timed, "<coordinates>([^<]*)</coordinates>"),
              (std::vector<std::string>{"11.51666666667,48.11730000000,545.4",
                                        "11.51666666667,48.11896666667,546.0"}));
    // Without --time, no time stamps; the names still say the time, in UTC by default, of
    // every fix dated, the one after midnight too.
    for (const std::string& plain : {Document({}), Document({"--split-time", "1h"})}) {
        EXPECT_EQ(plain.find("<TimeStamp>"), std::string::npos);
        EXPECT_EQ(AllMatches(plain, "<name>([^<]*)</name>"),
                  (std::vector<std::string>{"Fixes", "2026-12-31 23:59:59 UTC",
                                            "2027-01-01 00:00:01 UTC"}));
    }
    // A log without dates names its fixes by their number.
    EXPECT_EQ(AllMatches(Document({}, kLog + std::string_view(kLog).find("\n") + 1),
                         "<name>([^<]*)</name>"),
              (std::vector<std::string>{"Fixes", "Fix 1", "Fix 2"}));
}

TEST(PointsTest, PointsAreAKmlDocumentsPlacemarks) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    const Outcome run = ConvertInProcess(dir, {"--points", "--gpx", "a.log"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "ostrel-convert: --points writes the placemarks of a KML 2.2 document, not of a GPX "
              "one");
}

}  // namespace
