// The track's statistics as --stats prints them, against values worked out by hand: a square
// of known size, a climb with noise under the climb's step, a stop, segments; and what --stats
// writes and refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Outcome;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WriteBytes;

// "ddmm.mmmmmm,N" or "dddmm.mmmmmm,E" for degrees (north and east only).
std::string Nmea(double degrees, bool latitude) {
    const int whole = static_cast<int>(degrees);
    char text[32];
    std::snprintf(text, sizeof text, latitude ? "%02d%09.6f,N" : "%03d%09.6f,E", whole,
                  (degrees - whole) * 60);
    return text;
}

struct Fix {
    double latitude;
    double longitude;
    int second;                 // after the log's hour, 12:00:00 unless told
    const char* altitude = "";  // GGA's, as written
    const char* knots = "";     // RMC's speed, as written; none without
};

// A GGA and an RMC for each fix, on 2026-03-15 unless told.
std::string Log(const std::vector<Fix>& fixes, int hour = 12, const char* date = "150326") {
    std::string log;
    for (const Fix& fix : fixes) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d", hour + fix.second / 3600,
                      fix.second / 60 % 60, fix.second % 60);
        testing_support::GgaFields gga;
        gga.time = time;
        gga.latitude = Nmea(fix.latitude, true);
        gga.longitude = Nmea(fix.longitude, false);
        gga.altitude = fix.altitude;
        log += testing_support::Line(testing_support::Body(gga));
        testing_support::RmcFields rmc;
        rmc.time = time;
        rmc.latitude = gga.latitude;
        rmc.longitude = gga.longitude;
        rmc.speed = fix.knots;
        rmc.date = date;
        log += testing_support::Line(testing_support::Body(rmc));
    }
    return log;
}

// "name: value" lines as names and values.
std::map<std::string, std::string> Values(const std::string& lines) {
    std::map<std::string, std::string> values;
    for (std::size_t begin = 0; begin < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', begin), lines.size());
        const std::string line = lines.substr(begin, end - begin);
        const std::size_t colon = line.find(": ");
        EXPECT_NE(colon, std::string::npos) << line;
        values[line.substr(0, colon)] = line.substr(colon + 2);
        begin = end + 1;
    }
    return values;
}

// --stats's lines as names and values.
std::map<std::string, std::string> Statistics(const std::string& log,
                                              std::vector<std::string> options = {}) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    options.insert(options.end(), {"-q", "--stats", "a.log"});
    const Outcome run = RunConvert(dir, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return Values(run.out);
}

// The text between the first `open` after `from` and the `close` after it.
std::string Between(const std::string& text, const std::string& open, const std::string& close,
                    std::size_t from = 0) {
    const std::size_t begin = text.find(open, from);
    if (begin == std::string::npos) {
        return "(no " + open + ")";
    }
    return text.substr(begin + open.size(), text.find(close, begin) - begin - open.size());
}

double Number(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto at = values.find(name);
    EXPECT_NE(at, values.end()) << name;
    return at == values.end() ? NAN : std::stod(at->second);
}

// The haversine on the mean sphere, worked out here as a reader would.
double Metres(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double radius = 6371008.8;
    const double rad = std::acos(-1.0) / 180;
    const double h = std::pow(std::sin((latitude2 - latitude1) * rad / 2), 2) +
                     std::cos(latitude1 * rad) * std::cos(latitude2 * rad) *
                         std::pow(std::sin((longitude2 - longitude1) * rad / 2), 2);
    return 2 * radius * std::asin(std::sqrt(h));
}

TEST(StatisticsTest, ASquareOfKnownSize) {
    // Round a square of 0.01 degrees at 60 degrees north, a minute a side at 10 knots.
    const std::vector<Fix> square = {{60.00, 10.00, 0, "10.0", "10.0"},
                                     {60.01, 10.00, 60, "10.0", "10.0"},
                                     {60.01, 10.01, 120, "10.0", "10.0"},
                                     {60.00, 10.01, 180, "10.0", "10.0"},
                                     {60.00, 10.00, 240, "10.0", "10.0"}};
    const auto values = Statistics(Log(square));
    const double sides = Metres(60.00, 10.00, 60.01, 10.00) + Metres(60.01, 10.00, 60.01, 10.01) +
                         Metres(60.01, 10.01, 60.00, 10.01) + Metres(60.00, 10.01, 60.00, 10.00);
    EXPECT_NEAR(Number(values, "length_m"), sides, 0.05);
    EXPECT_EQ(values.at("fixes"), "5");
    EXPECT_EQ(values.at("segments"), "1");
    EXPECT_EQ(values.at("duration_s"), "240");
    EXPECT_EQ(values.at("moving_time_s"), "240");
    EXPECT_NEAR(Number(values, "max_speed_m_s"), 10 * 1852.0 / 3600, 0.0005);
    EXPECT_NEAR(Number(values, "average_moving_speed_m_s"), 10 * 1852.0 / 3600, 0.0005);
    EXPECT_EQ(values.at("ascent_m"), "0");
    EXPECT_EQ(values.at("highest_m"), "10");
}

TEST(StatisticsTest, AClimbCountsOnlyChangesOfFiveMetresAndMore) {
    // Noise of up to 4 m about 100 m, a climb to 121 m in steps of 5 and 10 and noise, and 9 m
    // down from that top: once past 5 m, a climb counts from its lowest to its highest point.
    std::vector<Fix> climb;
    int second = 0;
    for (const char* altitude :
         {"100", "103", "101", "104", "102", "110", "115", "120", "118", "121", "119", "112"}) {
        climb.push_back({60.0 + second * 1e-5, 10.0, second, altitude, "2.0"});
        ++second;
    }
    const auto values = Statistics(Log(climb));
    EXPECT_EQ(values.at("ascent_m"), "21");
    EXPECT_EQ(values.at("descent_m"), "9");
    EXPECT_EQ(values.at("highest_m"), "121");
    EXPECT_EQ(values.at("lowest_m"), "100");
}

TEST(StatisticsTest, AStopIsNoMovingTime) {
    // 10 s at 10 knots, 20 s standing, 10 s at 20 knots; then the same without speeds, where the
    // distance a second says it.
    const double metre = 1.0 / 111195;  // of latitude, in degrees
    struct Case {
        const char* what;
        bool speeds;
    };
    for (const Case c : {Case{"with the receiver's speeds", true}, Case{"without", false}}) {
        std::vector<Fix> fixes;
        double latitude = 60;
        for (int second = 0; second <= 40; ++second) {
            const bool stopped = second > 10 && second <= 30;
            const double step = stopped        ? 0
                                : second <= 10 ? 10 * 1852.0 / 3600
                                               : 20 * 1852.0 / 3600;
            latitude += step * metre;
            fixes.push_back({latitude, 10.0, second, "5",
                             !c.speeds      ? ""
                             : stopped      ? "0.0"
                             : second <= 10 ? "10.0"
                                            : "20.0"});
        }
        const auto values = Statistics(Log(fixes));
        EXPECT_EQ(values.at("duration_s"), "40") << c.what;
        EXPECT_EQ(values.at("moving_time_s"), "20") << c.what;
        EXPECT_NEAR(Number(values, "average_moving_speed_m_s"), 15 * 1852.0 / 3600, 0.01) << c.what;
        EXPECT_EQ(values.at("max_speed_m_s"), c.speeds ? "10.289" : "none") << c.what;
    }
}

// A long interval is a gap, whatever the speeds at its ends: two drives of a minute at 10 m/s,
// two hours apart and 2 km from each other, moved for two minutes.
TEST(StatisticsTest, AGapIsNoMovingTime) {
    const double metre = 1.0 / 111195;
    std::vector<Fix> fixes;
    for (const int start : {0, 7200}) {
        const double from = 60 + (start == 0 ? 0 : 2000 * metre);
        for (int second = 0; second <= 60; ++second) {
            fixes.push_back({from + 10 * second * metre, 10.0, start + second, "5", "19.438"});
        }
    }
    const auto values = Statistics(Log(fixes));
    EXPECT_EQ(values.at("duration_s"), "7260");
    EXPECT_EQ(values.at("moving_time_s"), "120");
    EXPECT_NEAR(Number(values, "average_moving_speed_m_s"), 10, 0.001);
}

// With a hysteresis of 5 m: a climb counts whole once it has passed 5 m, and a turn of less
// than 5 m is noise.
TEST(StatisticsTest, AClimbCountsFromItsFootToItsTop) {
    struct Case {
        std::vector<const char*> altitudes;
        const char* ascent;
        const char* descent;
    };
    for (const Case& c :
         {Case{{"0", "22", "1"}, "22", "21"}, Case{{"0", "4", "0", "4", "0"}, "0", "0"},
          Case{{"10", "6", "9", "30", "27", "31", "20"}, "25", "11"},
          Case{{"0", "-3", "3"}, "6", "0"}, Case{{"100", "96", "100", "94.5"}, "0", "5.5"}}) {
        std::vector<Fix> fixes;
        for (std::size_t i = 0; i < c.altitudes.size(); ++i) {
            fixes.push_back({60.0 + static_cast<double>(i) * 1e-4, 10.0, static_cast<int>(i),
                             c.altitudes[i], "2.0"});
        }
        const auto values = Statistics(Log(fixes));
        EXPECT_EQ(values.at("ascent_m"), c.ascent) << c.altitudes.size();
        EXPECT_EQ(values.at("descent_m"), c.descent) << c.altitudes.size();
    }
}

// The statistics are the trip's: the same with every document, and before a simplification,
// which only draws the path. A straight road at 25 m/s for 30 s over a hill of 40 m.
TEST(StatisticsTest, EveryDocumentTellsTheSameTrip) {
    const double metre = 1.0 / 111195;
    std::vector<std::string> altitudes;
    std::vector<Fix> fixes;
    for (int second = 0; second <= 30; ++second) {
        const double x = (second - 15) / 15.0;
        char altitude[16];
        std::snprintf(altitude, sizeof altitude, "%.1f", 100 + 40 * (1 - x * x));
        altitudes.emplace_back(altitude);
    }
    for (int second = 0; second <= 30; ++second) {
        fixes.push_back({60 + 25 * second * metre, 10.0, second,
                         altitudes[static_cast<std::size_t>(second)].c_str(),
                         second == 15 ? "48.596" : "48.0"});
    }
    const std::string log = Log(fixes);
    const auto plain = Statistics(log);
    EXPECT_EQ(plain.at("max_speed_m_s"), "25");
    EXPECT_EQ(plain.at("ascent_m"), "40");
    EXPECT_EQ(plain.at("descent_m"), "40");
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{"--time"},
                                               {"--gpx"},
                                               {"--geojson"},
                                               {"--simplify", "5m"},
                                               {"--max-points", "10"},
                                               {"--time", "--simplify", "5m", "--kmz"}}) {
        EXPECT_EQ(Statistics(log, options), plain) << options.front();
    }
}

// A log of one RMC and then GGAs: every GGA dated by it, for --stats alone as for every
// document, and --stats takes --date.
TEST(StatisticsTest, EveryDocumentDatesTheFixesTheSameWay) {
    std::string log;
    testing_support::RmcFields rmc;
    rmc.time = "115959";
    rmc.speed = "10.0";
    log += testing_support::Line(testing_support::Body(rmc));
    for (int second = 0; second < 600; ++second) {
        testing_support::GgaFields gga;
        char time[16];
        std::snprintf(time, sizeof time, "12%02d%02d", second / 60, second % 60);
        gga.time = time;
        gga.latitude = Nmea(60 + second * 1e-4, true);
        gga.longitude = Nmea(10, false);
        log += testing_support::Line(testing_support::Body(gga));
    }
    const auto alone = Statistics(log);
    EXPECT_EQ(alone.at("duration_s"), "600");
    EXPECT_EQ(alone.at("start_time"), "2026-03-15T11:59:59Z");
    for (const char* document : {"--time", "--gpx", "--geojson"}) {
        EXPECT_EQ(Statistics(log, {document}), alone) << document;
    }
    // A date given is the first fix's in a log without one.
    const std::string undated = log.substr(log.find('\n') + 1);
    EXPECT_EQ(Statistics(undated, {"--date", "2026-05-01"}).at("start_time"),
              "2026-05-01T12:00:00Z");
    EXPECT_EQ(
        Statistics(undated, {"--date", "2026-05-01", "--not-before", "2026-01-01"}).at("end_time"),
        "2026-05-01T12:09:59Z");
    EXPECT_EQ(Statistics(undated).at("duration_s"), "none");
}

// An instant is moving once, even where the track goes back in time and a split keeps both
// stretches: the moving time never exceeds the duration.
TEST(StatisticsTest, TheMovingTimeNeverExceedsTheDuration) {
    const double metre = 1.0 / 111195;
    std::vector<Fix> fixes;
    for (const int second : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 6, 7, 8, 9, 10, 11, 12}) {
        fixes.push_back(
            {60 + static_cast<double>(fixes.size()) * 10 * metre, 10.0, second, "5", "19.4"});
    }
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {}, {"--time", "--split-time", "1h"}, {"--split-distance", "1km"}}) {
        const auto values = Statistics(Log(fixes), options);
        EXPECT_EQ(values.at("duration_s"), "12");
        EXPECT_EQ(values.at("moving_time_s"), "12");
    }
}

TEST(StatisticsTest, SegmentsAndWhatTheFixesCannotGive) {
    // A gap of ten minutes splits the track with --split-time 5min; the gap's distance is no
    // part of the length. Without altitudes, speeds or times, those values are none.
    const std::vector<Fix> fixes = {
        {60.000, 10.0, 0}, {60.001, 10.0, 1}, {60.010, 10.0, 601}, {60.011, 10.0, 602}};
    const auto split = Statistics(Log(fixes), {"--split-time", "5min"});
    EXPECT_EQ(split.at("segments"), "2");
    EXPECT_NEAR(Number(split, "length_m"),
                Metres(60.000, 10.0, 60.001, 10.0) + Metres(60.010, 10.0, 60.011, 10.0), 0.05);
    EXPECT_EQ(split.at("duration_s"), "602");
    for (const char* none : {"max_speed_m_s", "ascent_m", "descent_m", "highest_m", "lowest_m"}) {
        EXPECT_EQ(split.at(none), "none") << none;
    }
}

// The KML document says them for people in its description and as data beside, each value as
// --stats prints it; GPX in the metadata's and the track's description; the notes in a line.
TEST(StatisticsTest, TheDocumentsAndTheNoteSayThem) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Log({{60.00, 10.00, 0, "10.0", "10.0"},
                                       {60.01, 10.00, 60, "16.0", "12.0"},
                                       {60.01, 10.01, 3725, "10.0", "0.0"}}));
    const auto printed = Values(RunConvert(dir, {"-q", "--stats", "a.log"}).out);
    const Outcome kml = RunConvert(dir, {"--time", "-o", "a.kml", "a.log"});
    ASSERT_EQ(kml.exitCode, 0) << kml.err;
    const std::string document = testing_support::ReadBytes(dir.File("a.kml"));
    const std::string description =
        "Log: a.log\nFixes: 3\nSegments: 1\nLength: 1.67 km\n"
        "Start: 2026-03-15 12:00:00 UTC\nEnd: 2026-03-15 13:02:05 UTC\nDuration: 1:02:05\n"
        "Moving time: 0:01:00\nMaximum speed: 22.2 km/h\nAverage moving speed: 22.2 km/h\n"
        "Ascent: 6 m\nDescent: 6 m\nHighest point: 16 m\nLowest point: 10 m";
    EXPECT_EQ(Between(document, "<description>", "</description>"), description);
    std::size_t data = 0;
    for (const auto& [name, value] : printed) {
        const std::string element = "<Data name=\"" + name + "\">";
        if (value == "none") {
            EXPECT_EQ(document.find(element), std::string::npos) << name;
            continue;
        }
        ++data;
        EXPECT_EQ(Between(document, "<value>", "</value>", document.find(element)), value) << name;
    }
    EXPECT_EQ(data, printed.size());
    // The note says them too, in a line.
    EXPECT_NE(kml.err.find("ostrel-convert: a.log: the track: fixes 3, segments 1, length 1.67 km, "
                           "start 2026-03-15 12:00:00 UTC, end 2026-03-15 13:02:05 UTC, "
                           "duration 1:02:05, moving time 0:01:00, maximum speed 22.2 km/h,"),
              std::string::npos)
        << kml.err;
    // GPX, in the unit and zone of people's texts too.
    const Outcome gpx = RunConvert(dir, {"-q", "--gpx", "-o", "-", "a.log"});
    const std::size_t track = gpx.out.find("<trk>");
    EXPECT_EQ(Between(gpx.out, "<desc>", "</desc>"), description);
    EXPECT_EQ(Between(gpx.out, "<desc>", "</desc>", track), description);
}

// With --time-zone, what people read of times is in that zone, each time saying it, with the
// daylight saving of its own moment; the data keeps UTC.
TEST(StatisticsTest, TimesForPeopleAreInTheZoneAskedAndTheDataInUtc) {
    TempDir dir;
    // Two minutes across the start of summer time in Europe, 2026-03-29 01:00 UTC.
    WriteBytes(dir.File("a.log"),
               Log({{60.00, 10.00, 59 * 60}, {60.001, 10.00, 61 * 60}}, 0, "290326"));
    struct Case {
        const char* zone;
        const char* start;
        const char* end;
    };
    for (const Case c : {Case{"Europe/Oslo", "2026-03-29 01:59:00 +01:00 (Europe/Oslo)",
                              "2026-03-29 03:01:00 +02:00 (Europe/Oslo)"},
                         Case{"America/New_York", "2026-03-28 20:59:00 -04:00 (America/New_York)",
                              "2026-03-28 21:01:00 -04:00 (America/New_York)"},
                         Case{"+05:30", "2026-03-29 06:29:00 +05:30", "2026-03-29 06:31:00 +05:30"},
                         Case{"-0330", "2026-03-28 21:29:00 -03:30", "2026-03-28 21:31:00 -03:30"},
                         Case{"+14", "2026-03-29 14:59:00 +14:00", "2026-03-29 15:01:00 +14:00"},
                         Case{"UTC", "2026-03-29 00:59:00 UTC", "2026-03-29 01:01:00 UTC"}}) {
        const Outcome run =
            RunConvert(dir, {"--time", "--time-zone", c.zone, "-o", "a.kml", "a.log"});
        ASSERT_EQ(run.exitCode, 0) << c.zone << run.err;
        const std::string document = testing_support::ReadBytes(dir.File("a.kml"));
        const auto people = Values(Between(document, "<description>", "</description>"));
        EXPECT_EQ(people.at("Start"), c.start);
        EXPECT_EQ(people.at("End"), c.end);
        EXPECT_EQ(people.at("Duration"), "0:02:00") << c.zone;
        EXPECT_NE(run.err.find(std::string("start ") + c.start + ", end " + c.end),
                  std::string::npos)
            << run.err;
        EXPECT_NE(document.find("<when>2026-03-29T00:59:00Z</when>"), std::string::npos);
        EXPECT_EQ(Between(document, "<value>", "</value>", document.find("\"start_time\"")),
                  "2026-03-29T00:59:00Z");
    }
    // What is no zone is refused, and so is a name that reaches outside the zones' folder.
    for (const char* zone : {"+15:00", "+02:60", "2", "+2", "Europe/Nowhere", "../../etc/passwd",
                             "/usr/share/zoneinfo/UTC", "Europe//Oslo", ""}) {
        const Outcome refused = RunConvert(dir, {"--time-zone", zone, "a.log"});
        EXPECT_EQ(refused.exitCode, 2) << zone;
        EXPECT_EQ(refused.err.substr(0, refused.err.find("': ") + 1),
                  std::string("ostrel-convert: invalid --time-zone '") + zone + "'")
            << refused.err;
    }
}

TEST(StatisticsTest, StatsAloneWriteNoDocumentAndRefuseWhatCannotBe) {
    TempDir dir;
    WriteBytes(dir.File("a.log"),
               Log({{60.0, 10.0, 0, "5", "1.0"}, {60.001, 10.0, 1, "5", "1.0"}}));
    const Outcome alone = RunConvert(dir, {"-q", "--stats", "a.log"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.log.kml")));
    // With --output, the document too: a KML 2.2 one.
    const Outcome written = RunConvert(dir, {"-q", "--stats", "-o", "b.kml", "a.log"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, alone.out);
    EXPECT_NE(testing_support::ReadBytes(dir.File("b.kml")).find("http://www.opengis.net/kml/2.2"),
              std::string::npos);
    for (const auto& [options, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--stats", "-o", "-", "a.log"},
              "--stats prints on standard output: the document cannot go there too"},
             {{"--stats", "--follow", "a.log"}, "--stats is for a whole log, not for --follow"}}) {
        const Outcome refused = RunConvert(dir, options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')), "ostrel-convert: " + message);
    }
}

}  // namespace
