// The track's statistics as --stats prints them, against values worked out by hand: a square
// of known size, a climb with noise under the climb's step, a stop, segments; and what --stats
// writes and refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/ConvertProcess.h"
#include "tests/Sentences.h"
#include "tests/TestFiles.h"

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
    int second;                 // after 12:00:00
    const char* altitude = "";  // GGA's, as written
    const char* knots = "";     // RMC's speed, as written; none without
};

// A GGA and an RMC for each fix.
std::string Log(const std::vector<Fix>& fixes) {
    std::string log;
    for (const Fix& fix : fixes) {
        char time[16];
        std::snprintf(time, sizeof time, "12%02d%02d", fix.second / 60, fix.second % 60);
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
        log += testing_support::Line(testing_support::Body(rmc));
    }
    return log;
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
    std::map<std::string, std::string> values;
    for (std::size_t begin = 0; begin < run.out.size();) {
        const std::size_t end = run.out.find('\n', begin);
        const std::string line = run.out.substr(begin, end - begin);
        const std::size_t colon = line.find(": ");
        EXPECT_NE(colon, std::string::npos) << line;
        values[line.substr(0, colon)] = line.substr(colon + 2);
        begin = end + 1;
    }
    return values;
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
    // Noise of up to 4 m about 100 m, a climb to 120 m in steps of 5 and 10, noise again, and
    // 8 m down.
    std::vector<Fix> climb;
    int second = 0;
    for (const char* altitude :
         {"100", "103", "101", "104", "102", "110", "115", "120", "118", "121", "119", "112"}) {
        climb.push_back({60.0 + second * 1e-5, 10.0, second, altitude, "2.0"});
        ++second;
    }
    const auto values = Statistics(Log(climb));
    EXPECT_EQ(values.at("ascent_m"), "20");
    EXPECT_EQ(values.at("descent_m"), "8");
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
