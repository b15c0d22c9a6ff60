// What the receiver said besides GGA and RMC, read into the fixes: short logs, each with the
// points its GPX document gets (the GPX shows every value a fix keeps). In this process, as the
// command line's parser, the library and the notes make them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/documents/DataFields.h"
#include "convert/encode/RoundedNumber.h"
#include "convert/track/FixData.h"
#include "tests/support/ConvertProcess.h"
#include "tests/support/InProcessRun.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::ConvertInProcess;
using testing_support::Outcome;
using testing_support::TempDir;
using testing_support::WithoutStatisticsNote;
using testing_support::WithoutTrackNotes;
using testing_support::WriteBytes;

// Every trkpt of the GPX document of `log` with `options`, without its tags.
std::vector<std::string> Points(const std::string& log, std::vector<std::string> options = {}) {
    // Each call has a folder of its own, so logs of the same name never meet. The pattern stops at
    // a carriage return, which keeps a match within one line of the document; what is returned
    // starts with the lat attribute and ends before the closing tag.
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    options.insert(options.end(), {"-q", "--gpx", "-o", "-", "a.log"});
    const Outcome run = ConvertInProcess(dir, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return AllMatches(run.out, "\t\t\t<trkpt ([^\r]*)</trkpt>\r\n");
}

// The sentences go in as they are, without an added checksum. A test that needs one wraps its
// sentence in WithChecksum.
std::string Lines(const std::vector<std::string>& sentences) {
    std::string log;
    for (const std::string& sentence : sentences) {
        log += sentence + "\r\n";
    }
    return log;
}

// 4807.038,N is 48 degrees and 7.038 minutes: 48 + 7.038 / 60 = 48.1173. 01131.000,E is 11 + 31 /
// 60 = 11.51666666667. Both are printed to eleven decimals.
const std::string kPoint = "lat=\"48.11730000000\" lon=\"11.51666666667\">";
// 22.4 knots are 22.4 * 1852 / 3600 = 11.5236 m/s, printed as 11.524. The 41.5 km/h that the same
// VTG gives would come to 11.528, so this text also proves that the knots are the source. The
// course 084.4 loses its leading zero.
const std::string kGpxSpeedCourse =
    "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>11.524</gpxtpx:speed>"
    "<gpxtpx:course>84.4</gpxtpx:course></gpxtpx:TrackPointExtension></extensions>";

TEST(ReceiverDataTest, EachSentenceGivesItsValuesToItsEpoch) {
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,1.5,0031";
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
    const std::string vtg = "$GPVTG,084.4,T,087.5,M,022.4,N,041.5,K";
    const std::string gsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1";
    const std::string gsv = "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45";
    const std::string gll = "$GPGLL,4807.038,N,01131.000,E,123519,A";
    const std::string gst = "$GPGST,123519,0.006,0.023,0.020,273.6,0.023,0.020,0.031";
    // The point that all the sentences make together. The variation 003.1,W is counted eastward,
    // 360 - 3.1 = 356.9. Quality 2 gives "dgps", station 0031 gives 31, and the HDOP is the GGA's
    // 0.9, not the GSA's 1.3. VDOP and PDOP come from the GSA alone.
    const std::string all = kPoint +
                            "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                            "<magvar>356.9</magvar><geoidheight>46.9</geoidheight>"
                            "<fix>dgps</fix><sat>8</sat><hdop>0.9</hdop><vdop>2.1</vdop>"
                            "<pdop>2.5</pdop><ageofdgpsdata>1.5</ageofdgpsdata>"
                            "<dgpsid>31</dgpsid>" +
                            kGpxSpeedCourse;
    struct Case {
        const char* what;
        std::vector<std::string> sentences;
        std::vector<std::string> points;
    };
    // The first two cases hold the same data in different orders and must give the same point. In
    // the km/h case 36.0 / 3.6 = 10 m/s, used because the knots are empty. In the last case the
    // satellites "1e2", the HDOP "-0.9", the separation "4.6.9", the age "x" and the station 2000
    // all drop out, while the good height beside them stays.
    const std::vector<Case> cases = {
        {"RMC VTG GGA GSA GSV GLL", {rmc, vtg, gga, gsa, gsv, gll}, {all}},
        {"GGA GSA GSV RMC VTG", {gga, gsa, gsv, rmc, vtg}, {all}},
        {"a VTG or GSA before any timed sentence is skipped",
         {vtg, gsa, rmc},
         {kPoint + "<time>1994-03-23T12:35:19Z</time><magvar>356.9</magvar>" + kGpxSpeedCourse}},
        {"a GGA's HDOP comes before the GSA's; its 3D fix yields to DGPS",
         {gga, gsa},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                   "<geoidheight>46.9</geoidheight><fix>dgps</fix><sat>8</sat><hdop>0.9</hdop>"
                   "<vdop>2.1</vdop><pdop>2.5</pdop><ageofdgpsdata>1.5</ageofdgpsdata>"
                   "<dgpsid>31</dgpsid>"}},
        {"a VTG without its letters",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,", "$GPVTG,084.4,087.5,022.4,041.5"},
         {kPoint + "<time>1994-03-23T12:35:19Z</time>" + kGpxSpeedCourse}},
        {"a VTG's speed in km/h alone",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,", "$GPVTG,,T,,M,,N,036.0,K"},
         {kPoint + "<time>1994-03-23T12:35:19Z</time><extensions><gpxtpx:TrackPointExtension>"
                   "<gpxtpx:speed>10</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>"}},
        {"a GST's errors need a document that shows them",
         {gll, gst},
         {kPoint + "<time>1994-03-23T12:35:19Z</time>"}},
        {"GLL status V is no fix", {"$GPGLL,4807.038,N,01131.000,E,123519,V", gst}, {}},
        {"GNS alone gives the track, its height and data",
         {"$GPGNS,123519,4807.038,N,01131.000,E,AN,08,0.9,545.4,46.9,,",
          "$GPZDA,123519,23,03,1994,00,00"},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                   "<geoidheight>46.9</geoidheight><sat>8</sat><hdop>0.9</hdop>"}},
        {"a GNS of no fix is still a position, as a GGA of quality 0 is, without its zero "
         "satellites",
         {"$GPGNS,123519,4807.038,N,01131.000,E,NN,00,,,,,", "$GPZDA,123519,23,03,1994,00,00"},
         {kPoint + "<time>1994-03-23T12:35:19Z</time>"}},
        {"the GGA's position before the RMC's",
         {"$GPRMC,123519,A,4907.038,N,01131.000,E,,,230394,,", gga},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                   "<geoidheight>46.9</geoidheight><fix>dgps</fix><sat>8</sat><hdop>0.9</hdop>"
                   "<ageofdgpsdata>1.5</ageofdgpsdata><dgpsid>31</dgpsid>"}},
        {"values that are not plain decimals are none",
         {"$GPGGA,123519,4807.038,N,01131.000,E,9,1e2,-0.9,545.4,M,4.6.9,M,x,2000",
          "$GPZDA,123519,23,03,1994,00,00"},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"}},
    };
    // The date option serves the cases that have neither RMC nor ZDA, such as GGA with GSA or GLL
    // with GST. It is the same day as the one written in the dated sentences, so it cannot change
    // their results.
    for (const Case& c : cases) {
        EXPECT_EQ(Points(Lines(c.sentences), {"--date", "1994-03-23"}), c.points) << c.what;
    }
}

// A sentence's last field ends at its checksum, which is no value of it, whatever fields are
// missing before it; the KML 2.0 document keeps its own reading, a GGA's checksum its height.
TEST(ReceiverDataTest, AChecksumIsNoValue) {
    using testing_support::WithChecksum;
    // This sentence dates the epoch and leaves speed and course empty, so any speed, course or DOP
    // in the expected points comes from the sentence under test.
    const std::string rmc = "$GPRMC,120000,A,4807.038,N,01131.000,E,,,150326,,";
    struct Case {
        const char* what;
        std::vector<std::string> sentences;
        std::string point;
    };
    // The cases put "*hh" in different places. In the first GGA it stands alone in the field of
    // the DGPS age, and no age may come of it. In the GGA that ends with its HDOP, the last field
    // is "0.9*hh" and must still read as 0.9; the GSA's "1.0*hh" is alike. The RMC that ends after
    // its position has no date, so its point has no time.
    const std::vector<Case> cases = {
        {"a GGA without its DGPS fields",
         {rmc, WithChecksum("GPGGA,120000,4807.038,N,01131.000,E,2,,,,,,,")},
         kPoint + "<time>2026-03-15T12:00:00Z</time><fix>dgps</fix>"},
        {"a GGA without its height",
         {rmc, WithChecksum("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9")},
         kPoint + "<time>2026-03-15T12:00:00Z</time><sat>8</sat><hdop>0.9</hdop>"},
        {"a GSA without its VDOP",
         {rmc, WithChecksum("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.0,1.0")},
         kPoint + "<time>2026-03-15T12:00:00Z</time><fix>3d</fix><hdop>1.0</hdop>"
                  "<pdop>2.0</pdop>"},
        {"an RMC without its speed, nor its date",
         {WithChecksum("GPRMC,120000,A,4807.038,N,01131.000,E")},
         kPoint},
        {"a VTG without letters, with its checksum",
         {rmc, WithChecksum("GPVTG,084.4,087.5,022.4,041.5")},
         kPoint + "<time>2026-03-15T12:00:00Z</time>" + kGpxSpeedCourse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Points(Lines(c.sentences)), std::vector<std::string>{c.point}) << c.what;
    }
    TempDir dir;
    WriteBytes(dir.File("a.log"),
               Lines({WithChecksum("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9")}));
    // For this sentence the checksum is 72, so the KML 2.0 coordinates are expected to end in
    // ",72", although the sentence stops at its HDOP and has no height.
    const std::string checksum = WithChecksum("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9");
    const std::string kml20 = ConvertInProcess(dir, {"-o", "-", "a.log"}).out;
    EXPECT_NE(kml20.find("11.51666666667,48.11730000000," + checksum.substr(checksum.size() - 2)),
              std::string::npos)
        << kml20;
    // With a line width the same log gives a document whose height is 0, since there the checksum
    // is not taken for a value.
    EXPECT_NE(ConvertInProcess(dir, {"--line-width", "5", "-o", "-", "a.log"})
                  .out.find("<coordinates>11.51666666667,48.11730000000,0</coordinates>"),
              std::string::npos);
}

// Each value as the receiver wrote it, or none and counted: the VTG's own km/h beside the
// knots, digits that a rounding would lose, and values out of their range.
TEST(ReceiverDataTest, ValuesAreAsWrittenOrLeftOutAndCounted) {
    const std::string rmc = "$GPRMC,120000,A,4807.038,N,01131.000,E,5.2,360.0,150326,181.0,E";
    const std::string vtg = "$GPVTG,084.4,T,,M,5.2,N,9.6,K";
    const std::string gga =
        "$GPGGA,120000,4807.038,N,01131.000,E,2,08,17.516,545.4,M,-33.057,M,1.5,0031";
    // The last three fields are the errors of latitude, longitude and height. 5242.88 is the
    // second value left out, while the larger 16384.0 stays because it has fewer decimals.
    const std::string gst = "$GPGST,120000,0.006,0.023,0.020,273.6,317.563,16384.0,5242.88";
    // A second epoch without any values. Each array that exists must therefore end in an empty
    // value, which shows that a gap holds its place.
    const std::string next = "$GPRMC,120001,A,4807.038,N,01131.000,E,,,150326,,";
    TempDir dir;
    WriteBytes(dir.File("a.log"), Lines({rmc, vtg, gga, gst, next}));
    // Returns the values of one named array, cut out of the document before matching so that
    // values of other arrays cannot mix in. "(none)" marks an array that is absent, which differs
    // from one that holds empty values.
    const auto array = [&dir](const std::vector<std::string>& options, const std::string& name) {
        std::vector<std::string> all = options;
        all.insert(all.end(), {"--time", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, all);
        const std::size_t at = run.out.find("<gx:SimpleArrayData name=\"" + name + "\">");
        return at == std::string::npos
                   ? std::vector<std::string>{"(none)"}
                   : AllMatches(run.out.substr(at, run.out.find("</gx:SimpleArrayData>", at) - at),
                                "<gx:value>([^<]*)</gx:value>");
    };
    using Values = std::vector<std::string>;
    // In km/h the speed is the VTG's own 9.6; converting the knots would give 5.2 * 1.852 =
    // 9.6304. In m/s it is worked out from the knots, 5.2 * 1852 / 3600 = 2.675, where 9.6 / 3.6
    // would give 2.667.
    EXPECT_EQ(array({}, "speed"), (Values{"9.6", ""}));
    EXPECT_EQ(array({"--speed-unit", "kn"}, "speed"), (Values{"5.2", ""}));
    EXPECT_EQ(array({"--speed-unit", "m/s"}, "speed"), (Values{"2.675", ""}));
    EXPECT_EQ(array({}, "course"), (Values{"360.0", ""}));
    EXPECT_EQ(array({}, "hdop"), (Values{"17.516", ""}));
    EXPECT_EQ(array({}, "geoid"), (Values{"-33.057", ""}));
    // The only variation in the log was refused, so the whole array is missing, not just its
    // value. The same goes for the height error below.
    EXPECT_EQ(array({}, "magvar"), Values{"(none)"});
    EXPECT_EQ(array({}, "laterror"), (Values{"317.563", ""}));
    EXPECT_EQ(array({}, "lonerror"), (Values{"16384.0", ""}));
    EXPECT_EQ(array({}, "alterror"), Values{"(none)"});
    // GPX keeps a course of 360, which its extension allows.
    EXPECT_NE(
        Points(Lines({rmc, vtg, gga, gst})).front().find("<gpxtpx:course>360.0</gpxtpx:course>"),
        std::string::npos);
    const Outcome run = ConvertInProcess(dir, {"--gpx", "-o", "-", "a.log"});
    EXPECT_NE(run.err.find("ostrel-convert: a.log: 2 values of the receiver's with more digits "
                           "than a fix keeps, or out of their range, left out (the first on "
                           "line 1)\n"),
              std::string::npos)
        << run.err;
    // Out of range, whichever sentence says it: a course beyond 360, a variation beyond 180.
    EXPECT_EQ(Points(Lines({"$GPRMC,120000,A,4807.038,N,01131.000,E,1.0,1024.0,150326,400,W"})),
              std::vector<std::string>{kPoint + "<time>2026-03-15T12:00:00Z</time><extensions>"
                                                "<gpxtpx:TrackPointExtension><gpxtpx:speed>0.514"
                                                "</gpxtpx:speed></gpxtpx:TrackPointExtension>"
                                                "</extensions>"});
    // A receiver without a fix writes zeros for the HDOP and satellites it does not have.
    EXPECT_EQ(Points(Lines({"$GPGGA,120000,4807.038,N,01131.000,E,0,00,0.0,545.4,M,46.9,M,,",
                            "$GPZDA,120000,15,03,2026,00,00"})),
              std::vector<std::string>{kPoint + "<ele>545.4</ele><time>2026-03-15T12:00:00Z</time>"
                                                "<geoidheight>46.9</geoidheight>"});
}

// A GSA joins the fix before it whatever its talker, as receivers of GP fixes write GN's GSA
// of the combined solution; a note says so. --max-speed says when it had no times to go by.
TEST(ReceiverDataTest, AGsaOfAnyTalkerJoinsItsFix) {
    // The two GSA sentences disagree. The first one's 3D type, VDOP 2.1 and PDOP 2.5 are expected,
    // so the second must not replace values already set, and neither may replace the GGA's own
    // HDOP of 0.9. The note still counts both sentences.
    TempDir dir;
    WriteBytes(dir.File("a.log"),
               Lines({"$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,",
                      "$GNGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
                      "$GLGSA,A,2,65,66,,,,,,,,,,,3.5,3.3,3.1"}));
    const Outcome run =
        ConvertInProcess(dir, {"--gpx", "--max-speed", "100km/h", "-o", "-", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(AllMatches(run.out, "\t\t\t<trkpt ([^\r]*)</trkpt>\r\n"),
              std::vector<std::string>{kPoint +
                                       "<ele>545.4</ele><fix>3d</fix><sat>8</sat><hdop>0.9</hdop>"
                                       "<vdop>2.1</vdop><pdop>2.5</pdop>"});
    // The log has a time but no date, so its fix has no moment to measure a speed by. That is why
    // the point above has no time element and why --max-speed reports that it did nothing.
    EXPECT_EQ(WithoutStatisticsNote(run.err),
              "ostrel-convert: a.log: --max-speed had nothing to do: fewer than two fixes have a "
              "date and time; the log has no date, and --date gives one\n"
              "ostrel-convert: a.log: the fixes carry HDOP, VDOP, PDOP, satellites, fix quality "
              "and fix type (from GGA, GSA)\n"
              "ostrel-convert: a.log: 2 GSA sentences of talkers GL, GN gave their DOPs and fix "
              "types to the fixes before them\n");
}

// A ZDA dates the fixes before it wherever it comes: first, between them, or last.
TEST(ReceiverDataTest, AZdaDatesTheFixesWhereverItComes) {
    // Fixes with a time of day but no date, at one and the same position; only a ZDA can give
    // these logs their dates.
    const auto gga = [](const char* time) {
        return "$GPGGA," + std::string(time) + ",4807.038,N,01131.000,E,1,08,0.9,5,M,,M,,";
    };
    const std::string zda = "$GPZDA,120003,15,03,2026,00,00";
    // Collects every time element of the whole document, not only those inside points. The first
    // fix's time is expected twice, so three fixes make four entries.
    const auto times = [](const std::string& log, std::vector<std::string> options = {}) {
        TempDir dir;
        WriteBytes(dir.File("a.log"), log);
        options.insert(options.end(), {"-q", "--gpx", "-o", "-", "a.log"});
        return AllMatches(ConvertInProcess(dir, options).out, "<time>([^<]*)</time>");
    };
    using Times = std::vector<std::string>;
    const Times all = {"2026-03-15T12:00:00Z", "2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z",
                       "2026-03-15T12:00:02Z"};
    // The ZDA comes last, at 12:00:03, a moment when no fix was made; its date must reach back
    // over all three fixes. The next logs put it before the first fix and then, at 12:00:01.5,
    // between two of them.
    EXPECT_EQ(times(Lines({gga("120000"), gga("120001"), gga("120002"), zda})), all);
    EXPECT_EQ(times(Lines(
                  {"$GPZDA,115959,15,03,2026,00,00", gga("120000"), gga("120001"), gga("120002")})),
              all);
    EXPECT_EQ(times(Lines({gga("120000"), gga("120001"), "$GPZDA,120001.5,15,03,2026,00,00",
                           gga("120002")})),
              all);
    // A ZDA alone has no position, so it makes no point, and the document then holds no time
    // element at all.
    EXPECT_EQ(times(Lines({zda})), Times{});
}

// ZDA dates the fixes of a log without RMC: in its epoch, and, from an epoch of its own that has
// no position, the fixes either side (across midnight too).
TEST(ReceiverDataTest, ZdaDatesALogWithoutRmc) {
    const auto gga = [](const char* time) {
        return "$GPGGA," + std::string(time) + ",4807.038,N,01131.000,E,1,08,0.9,5,M,,M,,";
    };
    // Takes the time out of each point: 6 is the length of the opening tag and 20 that of a time
    // such as 2026-12-31T23:59:59Z. A point without a time gives an empty string, so it still
    // shows in the comparison.
    const auto times = [](const std::vector<std::string>& points) {
        std::vector<std::string> found;
        for (const std::string& point : points) {
            const std::size_t at = point.find("<time>");
            found.push_back(at == std::string::npos ? "" : point.substr(at + 6, 20));
        }
        return found;
    };
    // The ZDA shares the first fix's epoch and gives it 31 December 2026. The time of day then
    // falls from 23:59:59 to 00:00:00, which must move the later fixes to the next day, and here
    // to the next year.
    EXPECT_EQ(times(Points(Lines({gga("235959"), "$GPZDA,235959,31,12,2026,00,00", gga("000000"),
                                  gga("000001")}))),
              (std::vector<std::string>{"2026-12-31T23:59:59Z", "2027-01-01T00:00:00Z",
                                        "2027-01-01T00:00:01Z"}));
    // An epoch split by a ZDA of another fraction: no fix of its own, but its date.
    EXPECT_EQ(times(Points(Lines(
                  {gga("235959.00"), "$GPZDA,235959.50,31,12,2026,00,00", gga("000000.00")}))),
              (std::vector<std::string>{"2026-12-31T23:59:59Z", "2027-01-01T00:00:00Z"}));
    // A ZDA date yields to an RMC's of its epoch; a ZDA's year is taken as written.
    EXPECT_EQ(times(Points(Lines({"$GPZDA,120000,01,01,1999,00,00",
                                  "$GPRMC,120000,A,4807.038,N,01131.000,E,,,150326,,"}))),
              (std::vector<std::string>{"2026-03-15T12:00:00Z"}));
    EXPECT_EQ(times(Points(Lines({gga("120000"), "$GPZDA,120000,01,01,1999,00,00"}))),
              (std::vector<std::string>{"1999-01-01T12:00:00Z"}));
}

// A value keeps the digits written, or is none: never rounded. Each field holds the digits that
// receivers write, and a sign only where the value may be negative.
TEST(ReceiverDataTest, ValuesKeepTheDigitsWrittenOrAreNone) {
    using convert::FixValue;
    struct Case {
        const char* text;
        FixValue field;
        const char* kept;  // nullptr: none
    };
    // The limit depends on the decimals written, not on size alone. For the errors, 5242.87 is
    // kept and 5242.88 is not, yet 16384.0 is kept with its single decimal. Leading zeros and a
    // plus sign go, trailing zeros stay, and ".5" gains its zero. A minus passes for the geoid
    // separation, but "-1" as an HDOP is refused, and "-0.0" loses its sign.
    for (const Case& c : std::vector<Case>{{"0.9", FixValue::Hdop, "0.9"},
                                           {"084.40", FixValue::Course, "84.40"},
                                           {".5", FixValue::Hdop, "0.5"},
                                           {"17.516", FixValue::Hdop, "17.516"},
                                           {"99.99", FixValue::Pdop, "99.99"},
                                           {"99.999", FixValue::Vdop, "99.999"},
                                           {"131.072", FixValue::Vdop, nullptr},
                                           {"1.2345", FixValue::Hdop, nullptr},
                                           {"-33.057", FixValue::GeoidSeparation, "-33.057"},
                                           {"-106.23", FixValue::GeoidSeparation, "-106.23"},
                                           {"+46.9", FixValue::GeoidSeparation, "46.9"},
                                           {"-0.0", FixValue::GeoidSeparation, "0.0"},
                                           {"-1", FixValue::Hdop, nullptr},
                                           {"317.563", FixValue::LatitudeError, "317.563"},
                                           {"16384.0", FixValue::AltitudeError, "16384.0"},
                                           {"5242.87", FixValue::LongitudeError, "5242.87"},
                                           {"5242.88", FixValue::LongitudeError, nullptr},
                                           {"359.999", FixValue::Course, "359.999"},
                                           {"0.01852", FixValue::SpeedKnots, "0.01852"},
                                           {"1048.575", FixValue::SpeedKmh, "1048.575"},
                                           {"999", FixValue::DgpsAge, "999"},
                                           {"179.99", FixValue::MagneticVariation, "179.99"},
                                           {"1e2", FixValue::Hdop, nullptr},
                                           {"", FixValue::Hdop, nullptr},
                                           {".", FixValue::Hdop, nullptr},
                                           {"1234567890.12345", FixValue::SpeedKnots, nullptr}}) {
        convert::FixData data;
        const std::optional<convert::WrittenDecimal> read = convert::WrittenDecimal::Read(c.text);
        // A text can fail in two places: Read refuses what is no plain decimal, and Keep refuses
        // what the field cannot hold. Either way Has must stay false, which is checked below.
        const bool kept = read && data.Keep(c.field, *read);
        char text[32];
        // Format returns the number of characters it wrote into `text`, and the string is built
        // from that length, so no terminator is needed.
        EXPECT_EQ(kept ? std::string(text, data.Format(c.field, text)) : "(none)",
                  c.kept != nullptr ? c.kept : "(none)")
            << c.text;
        EXPECT_EQ(data.Has(c.field), kept) << c.text;
    }
    // Up to what a double holds, a number reads as the double nearest it.
    EXPECT_EQ(convert::WrittenDecimal::Read("-33.057")->Value(), -33.057);
    // This number has fifteen digits, as many as a double carries for certain. The sixteen digits
    // on the next line are refused rather than rounded.
    EXPECT_EQ(convert::WrittenDecimal::Read("123456789.012345")->Value(), 123456789.012345);
    EXPECT_FALSE(convert::WrittenDecimal::Read("1234567890123456"));
}

// A rounded value prints as the fixed-format print of the rounded number does, without the
// zeros that end its fraction.
TEST(ReceiverDataTest, RoundedValuesPrintAsAFixedPrintDoes) {
    // The slow but plain way to the expected text: scale, round, unscale, print, then trim. At
    // three decimals 41.5 / 3.6 = 11.52777... prints as "11.528", and 0.1 prints as "0.100" and is
    // trimmed to "0.1".
    const auto reference = [](double value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        double rounded = std::round(value * scale) / scale;
        // Minus zero equals zero, so this assignment drops its sign. Without it -0.0004 to three
        // decimals would be expected as "-0".
        if (rounded == 0) {
            rounded = 0;
        }
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
        std::string printed = text;
        // Only a fraction may be trimmed; without decimals "100" would shrink to "1". A fraction
        // of nothing but zeros leaves its point at the end, which goes too.
        if (decimals > 0) {
            printed.erase(printed.find_last_not_of('0') + 1);
            if (printed.back() == '.') {
                printed.pop_back();
            }
        }
        return printed;
    };
    // Values close to where a formatter goes wrong: both zeros, numbers on either side of a half
    // at three decimals, a carry through all the nines, and sizes beyond 32 bits.
    std::vector<double> values = {0,       -0.0,       0.0004,  -0.0004, 0.0005,         -0.0005,
                                  11.5237, 41.5 / 3.6, 99.9995, 0.1,     123456.7890123, 4.5e9,
                                  -4.5e9};
    // The seed is fixed, so the same library draws the same numbers on each run and a failure can
    // be repeated.
    std::mt19937 random(20270104);
    std::uniform_real_distribution<double> spread(-2000, 2000);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(spread(random));
    }
    // The 13 chosen and 20000 drawn values, each at 0 to 6 decimals, make 140091 comparisons. The
    // assertion ends the test at the first difference instead of printing thousands.
    for (const double value : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            char text[32];
            ASSERT_EQ(std::string(text, convert::FormatRounded(value, decimals, text)),
                      reference(value, decimals))
                << value << " to " << decimals;
        }
    }
    // Far beyond: a number still, that reads back, in its 32 bytes.
    for (const double value : {1e300, -1.7976931348623157e308, 4.6e21}) {
        char text[32];
        const std::string printed(text, convert::FormatRounded(value, 3, text));
        EXPECT_EQ(std::strtod(printed.c_str(), nullptr), value) << printed;
    }
}

// A field is carried exactly where its value is written.
TEST(ReceiverDataTest, AFieldIsCarriedWhereItsValueIsWritten) {
    using convert::FixCount;
    using convert::FixData;
    using convert::FixValue;
    // Takes the result of Read without a check, so it may be given only texts that are valid
    // decimals.
    const auto decimal = [](const char* text) { return *convert::WrittenDecimal::Read(text); };
    // The order matters: entry n must set exactly the field in row n of kDataFields, because the
    // index serves below both as the bit in FieldsOf and as the row that prints. A new data field
    // needs its entry at the same position. The zeros for satellites and quality show that a count
    // of 0 is a value that was written, not a missing one.
    const std::vector<std::function<void(FixData&)>> setOne = {
        [&](FixData& d) { d.Keep(FixValue::SpeedKnots, decimal("1.5")); },
        [&](FixData& d) { d.Keep(FixValue::Course, decimal("84.4")); },
        [&](FixData& d) { d.Keep(FixValue::Hdop, decimal("0.9")); },
        [&](FixData& d) { d.Keep(FixValue::Vdop, decimal("2.1")); },
        [&](FixData& d) { d.Keep(FixValue::Pdop, decimal("2.5")); },
        [](FixData& d) { d.Keep(FixCount::Satellites, 0); },
        [](FixData& d) { d.Keep(FixCount::Quality, 0); },
        [](FixData& d) { d.Keep(FixCount::FixType, 1); },
        [&](FixData& d) { d.Keep(FixValue::GeoidSeparation, decimal("-34.2")); },
        [&](FixData& d) { d.Keep(FixValue::MagneticVariation, decimal("3.1")); },
        [&](FixData& d) { d.Keep(FixValue::DgpsAge, decimal("1.5")); },
        [](FixData& d) { d.Keep(FixCount::DgpsStation, 1023); },
        [&](FixData& d) { d.Keep(FixValue::LatitudeError, decimal("0.023")); },
        [&](FixData& d) { d.Keep(FixValue::LongitudeError, decimal("0.020")); },
        [&](FixData& d) { d.Keep(FixValue::AltitudeError, decimal("0.031")); },
    };
    // Guards the indexing below: a table that grew without a new entry here stops the test before
    // rows and entries are compared.
    ASSERT_EQ(setOne.size(), convert::kDataFields.size());
    EXPECT_EQ(convert::FieldsOf(FixData()), 0u);
    for (std::size_t field = 0; field < setOne.size(); ++field) {
        FixData data;
        setOne[field](data);
        EXPECT_EQ(convert::FieldsOf(data), std::uint32_t{1} << field) << field;
        // FormatValue returns a length, and 0 means that the row has nothing to write. Just the
        // row that was set may print. For the speed row this includes a conversion, since only
        // knots were set and km/h are asked for.
        for (std::size_t row = 0; row < convert::kDataFields.size(); ++row) {
            char text[32];
            EXPECT_EQ(convert::FormatValue(convert::kDataFields[row], data,
                                           convert::SpeedUnit::KilometresPerHour, text) != 0,
                      row == field)
                << convert::kDataFields[row].name << " with " << field;
        }
    }
    // Each count's range, and nothing kept beyond it.
    FixData data;
    // Each of these numbers lies outside its count's range. The station 2047 is refused where 1023
    // was kept above, and a fix type of 0 is refused where 1 was kept. FieldsOf must still be 0
    // afterwards, so a refused Keep leaves no trace.
    EXPECT_FALSE(data.Keep(FixCount::Satellites, 127));
    EXPECT_FALSE(data.Keep(FixCount::FixType, 0));
    EXPECT_FALSE(data.Keep(FixCount::DgpsStation, 2047));
    EXPECT_EQ(convert::FieldsOf(data), 0u);
    EXPECT_TRUE(data.Keep(FixCount::FixType, 3));
    EXPECT_EQ(data.Get(FixCount::FixType), 3u);
}

}  // namespace

namespace {

// A drive of RMC, VTG, GGA and GSA sentences, a second apart, its speed rising.
std::string Drive(int seconds) {
    // One epoch for each second from 12:00:00. The minutes are i / 60 without a limit, so
    // `seconds` must stay within an hour for the times to be valid.
    std::string log;
    for (int i = 0; i < seconds; ++i) {
        char time[16];
        char lat[16];
        std::snprintf(time, sizeof time, "12%02d%02d", i / 60, i % 60);
        // The remainder is taken before the addition, so the thousandths run from 38 to 937 and
        // always fill three digits. Each step is 0.007 minutes of latitude, about 13 m. At i = 129
        // the remainder falls from 896 to 3, and the track jumps back by some 1.7 km.
        std::snprintf(lat, sizeof lat, "4807.%03d", 38 + i * 7 % 900);
        // The speeds run from 10.5 to 26.5 knots and start again every 17 seconds. The VTG below
        // repeats the knots and leaves its km/h empty, so a document in km/h has to convert them.
        const std::string speed = std::to_string(10 + i % 17) + ".5";
        log += "$GPRMC," + std::string(time) + ",A," + lat + ",N,01131.000,E," + speed +
               ",084.4,150326,,\r\n";
        log += "$GPVTG,084.4,T,,M," + speed + ",N,,K\r\n";
        log += "$GPGGA," + std::string(time) + "," + lat + ",N,01131.000,E,1,0" +
               std::to_string(5 + i % 4) + ",1.2,545.4,M,46.9,M,,\r\n";
        // The epochs 0, 5, 10 and so on have no GSA, so their fixes lack VDOP, PDOP and fix type.
        // The arrays must then show gaps, beginning with the very first fix.
        if (i % 5 != 0) {
            log += "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1\r\n";  // not in every epoch
        }
    }
    return log;
}

// The texts between each `open` and the `close` after it (std::regex would recurse too deep).
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close) {
    // `open` must not be empty, as the search would then stop moving forward. If a last `close` is
    // missing, the rest of the text is taken and the loop ends, because both `end` and the next
    // search give npos.
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t end = text.find(close, at + open.size());
        found.push_back(text.substr(at + open.size(), end - at - open.size()));
        // The search goes on at the closing text rather than behind it, so an empty `close` works
        // as well: `end` is then just after `open`, and each find adds one empty string. Count
        // relies on this.
        at = end;
    }
    return found;
}

std::size_t Count(const std::string& text, const std::string& what) {
    return Between(text, what, "").size();
}

// Every array of every track holds exactly one value for each of the track's times, through
// splits, simplification and a budget of fixes.
TEST(ReceiverDataTest, EveryArrayHasAValueForEachTime) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Drive(300));
    // The fixes lie about 13 m apart, beyond the 10 m of --split-distance, so the second set of
    // options cuts the path. The third and fourth drop fixes instead, and their values must go
    // with them.
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--time"},
             {"--time", "--split-time", "1s", "--split-distance", "10m"},
             {"--time", "--simplify", "3m"},
             {"--time", "--max-points", "17", "--speed-unit", "mph"}}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-q", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> tracks = Between(run.out, "<gx:Track>", "</gx:Track>");
        ASSERT_FALSE(tracks.empty()) << options.back();
        for (const std::string& track : tracks) {
            // The times are counted within one track, so a value that slipped into the
            // neighbouring track would show as a difference in both.
            const std::size_t times = Count(track, "<when>");
            const std::vector<std::string> arrays =
                Between(track, "<gx:SimpleArrayData", "</gx:SimpleArrayData>");
            // speed, course, hdop, vdop, pdop, satellites, fix, fixtype, geoid
            ASSERT_EQ(arrays.size(), 9u) << options.back();
            for (const std::string& array : arrays) {
                // An empty value counts too, as it is written with the same opening tag. A fix
                // without a GSA therefore adds one to each array just as the others do.
                EXPECT_EQ(Count(array, "<gx:value>"), times) << options.back();
            }
        }
    }
}

// --data chooses the arrays; none of them is the document without the receiver's data.
TEST(ReceiverDataTest, DataChoosesTheArraysAndNoneLeavesThemOut) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Drive(20));
    const auto document = [&dir](std::vector<std::string> options) {
        options.insert(options.end(), {"--time", "-q", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    };
    const std::string all = document({});
    const std::string some = document({"--data", "satellites,speed", "--speed-unit", "kn"});
    // The names were given as "satellites,speed", but the arrays come out in the document's own
    // order, with speed first.
    EXPECT_EQ(AllMatches(some, "<gx:SimpleArrayField name=\"([a-z]+)\""),
              (std::vector<std::string>{"speed", "satellites"}));
    EXPECT_NE(some.find("<displayName>Speed (kn)</displayName>"), std::string::npos);
    EXPECT_NE(some.find("<gx:value>10.5</gx:value>"), std::string::npos);   // as written
    // The first epoch has 10.5 knots, and 10.5 * 1.852 = 19.446.
    EXPECT_NE(all.find("<gx:value>19.446</gx:value>"), std::string::npos);  // 10.5 kn in km/h
    // Without the data, the document is the one of the track alone.
    std::string plain = all;
    // Both cuts begin at the tabs that start a line and end behind its CR LF: 11 is the length of
    // the closing Schema tag with its line end, and 17 that of the closing ExtendedData tag. Whole
    // lines vanish, so the rest can be compared byte for byte. One cut of ExtendedData is enough,
    // as this log makes a single track.
    plain.erase(plain.find("\t<Schema"),
                plain.find("</Schema>\r\n") + 11 - plain.find("\t<Schema"));
    const std::size_t data = plain.find("\t\t\t<ExtendedData>");
    plain.erase(data, plain.find("</ExtendedData>\r\n", data) + 17 - data);
    EXPECT_EQ(document({"--data", "none"}), plain);
    // They are the track's options.
    for (const char* option : {"--data", "--speed-unit"}) {
        const Outcome run = ConvertInProcess(
            dir, {option, option == std::string("--data") ? "speed" : "m/s", "a.log"});
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_NE(run.err.find(std::string(option) + " is for the track in time of --time"),
                  std::string::npos)
            << run.err;
    }
    // The comma at the end leaves an empty name behind it, and "ft/s" is no known unit; both are
    // usage errors even with --time.
    EXPECT_EQ(ConvertInProcess(dir, {"--time", "--data", "speed,", "a.log"}).exitCode, 2);
    EXPECT_EQ(ConvertInProcess(dir, {"--time", "--speed-unit", "ft/s", "a.log"}).exitCode, 2);
}

}  // namespace

namespace {

// The filters leave out what they refuse before the path is split, and say how many and where.
TEST(ReceiverDataTest, FiltersLeaveOutWhatTheyRefuse) {
    // A fix a second, 18.5 m apart (66.6 km/h), with its satellites and HDOP.
    const auto gga = [](int second, int latitudeThousandths, const char* satellites,
                        const char* hdop) {
        char line[128];
        std::snprintf(line, sizeof line, "$GPGGA,1200%02d,4807.%03d,N,01131.000,E,1,%s,%s,5,M,,M,,",
                      second, latitudeThousandths, satellites, hdop);
        return std::string(line);
    };
    // The limits themselves pass: an HDOP of 2 under --max-hdop 2, and 5 satellites under
    // --min-satellites 5. A fix that does not state the value is kept too, as the second with an
    // empty HDOP shows.
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> sentences;
        std::vector<int> kept;  // the seconds of the fixes kept
        std::string note;
    };
    // 100 km/h is about 15 thousandths of a minute each second. In the spike case second 2 is 890
    // away from its neighbour and goes. Second 3 is then measured from second 1, 20 in two
    // seconds, and stays. Second 5 goes, and second 6 lies 60 from second 4 in two seconds and 30
    // from second 7 in one, too fast both ways. Second 7 is 30 from second 4 in three seconds and
    // stays.
    const std::vector<Case> cases = {
        {"HDOP",
         {"--max-hdop", "2"},
         {gga(0, 0, "08", "0.9"), gga(1, 10, "08", "2.1"), gga(2, 20, "08", ""),
          gga(3, 30, "08", "2")},
         {0, 2, 3},
         "1 fix with an HDOP above --max-hdop left out (the first on line 2)"},
        {"satellites",
         {"--min-satellites", "5"},
         {gga(0, 0, "04", "0.9"), gga(1, 10, "", "0.9"), gga(2, 20, "05", "0.9"),
          gga(3, 30, "03", "0.9")},
         {1, 2},
         "2 fixes of fewer satellites than --min-satellites left out (the first on line 1)"},
        {"a spike, and spikes in a row, each compared again with the fix kept before",
         {"--max-speed", "100km/h"},
         {gga(0, 0, "08", "0.9"), gga(1, 10, "08", "0.9"), gga(2, 900, "08", "0.9"),
          gga(3, 30, "08", "0.9"), gga(4, 40, "08", "0.9"), gga(5, 800, "08", "0.9"),
          gga(6, 100, "08", "0.9"), gga(7, 70, "08", "0.9")},
         {0, 1, 3, 4, 7},
         "3 fixes reached and left faster than --max-speed left out (the first on line 3)"},
        {"no spike at the ends, nor one reached slowly",
         {"--max-speed", "100km/h"},
         {gga(0, 900, "08", "0.9"), gga(10, 0, "08", "0.9"), gga(11, 10, "08", "0.9"),
          gga(12, 900, "08", "0.9")},
         {0, 10, 11, 12},
         ""},
    };
    // A GGA has no date, so --date is needed for the times in the document. The expected times are
    // made from the seconds in `kept`, which also checks that the fixes keep their order. An empty
    // note means that the filter must say nothing at all.
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir.File("a.log"), Lines(c.sentences));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--time", "--date", "2026-03-15", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, args);
        ASSERT_EQ(run.exitCode, 0) << c.what << run.err;
        std::vector<std::string> expected;
        for (const int second : c.kept) {
            char when[32];
            std::snprintf(when, sizeof when, "2026-03-15T12:00:%02dZ", second);
            expected.push_back(when);
        }
        EXPECT_EQ(AllMatches(run.out, "\t\t\t<when>([^<]*)</when>"), expected) << c.what;
        EXPECT_EQ(WithoutTrackNotes(run.err),
                  c.note.empty() ? "" : "ostrel-convert: a.log: " + c.note + "\n")
            << c.what;
    }
    // The refusal depends on the options alone: the parser gives the exit code 2 before a log is
    // opened, so the single fix in this one plays no part.
    TempDir dir;
    WriteBytes(dir.File("a.log"), gga(0, 0, "08", "0.9"));
    const Outcome follow =
        ConvertInProcess(dir, {"--follow", "--max-speed", "100km/h", "-o", "x.kml", "a.log"});
    EXPECT_EQ(follow.exitCode, 2);
    EXPECT_NE(follow.err.find("--max-speed is for a whole log, not for --follow"),
              std::string::npos)
        << follow.err;
}

}  // namespace

namespace {

// The notes say what the fixes carried and from which sentences, and what the epochs without a
// position did.
TEST(ReceiverDataTest, NotesSayWhatTheLogCarried) {
    // The fixes are the RMC at 23:59:59 and the GGA at 00:00:00. The ZDA, half a second after the
    // RMC, and the GST at 00:00:01 are epochs without a position, and only the ZDA carries a date,
    // hence two epochs and one that dated. The GST's errors reached no fix, so the note names
    // neither them nor GST among the sources.
    TempDir dir;
    WriteBytes(dir.File("a.log"),
               Lines({"$GPRMC,235959,A,4807.038,N,01131.000,E,022.4,084.4,311226,,",
                      "$GPVTG,084.4,T,,M,022.4,N,041.5,K", "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1",
                      "$GPZDA,235959.50,31,12,2026,00,00",
                      "$GPGGA,000000,4807.038,N,01131.000,E,1,08,0.9,5,M,,M,,",
                      "$GPGST,000001,0.006,0.023,0.020,273.6,0.023,0.020,0.031"}));
    const Outcome run = ConvertInProcess(dir, {"--gpx", "-o", "-", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutStatisticsNote(run.err),
              "ostrel-convert: a.log: the fixes carry speed, course, HDOP, VDOP, PDOP, "
              "satellites, fix quality and fix type (from RMC, VTG, GSA, GGA)\n"
              "ostrel-convert: a.log: 2 epochs of ZDA or GST without a position gave no fix; 1 "
              "of them dated the fixes beside it\n");
    // The KML 2.0 document reads GGA and RMC alone, and says nothing of them.
    EXPECT_EQ(ConvertInProcess(dir, {"-o", "-", "a.log"}).err, "");
}

}  // namespace
