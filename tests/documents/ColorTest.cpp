// The path coloured by a field of its fixes: where the buckets begin, the quantiles of a track
// with ties, runs that join without a gap and stop at a split, fixes without the value, the kinds
// of fix, and what --color-by refuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/InProcessRun.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ConvertInProcess;
using testing_support::Outcome;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct Fix {
    const char* knots;  // RMC's speed; none when empty
    int quality = 1;    // GGA's
    int second = -1;    // after 12:00:00; the fix's index unless given
};

// A fix a second going north, each a GGA and an RMC.
std::string Log(const std::vector<Fix>& fixes) {
    std::string log;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const int second = fixes[i].second < 0 ? static_cast<int>(i) : fixes[i].second;
        char time[16];
        std::snprintf(time, sizeof time, "12%02d%02d", second / 60, second % 60);
        char latitude[32];
        std::snprintf(latitude, sizeof latitude, "6000.%06d,N", static_cast<int>(i) * 1000);
        testing_support::GgaFields gga;
        gga.time = time;
        gga.latitude = latitude;
        gga.longitude = "01000.000000,E";
        gga.quality = std::to_string(fixes[i].quality);
        log += testing_support::Line(testing_support::Body(gga));
        testing_support::RmcFields rmc;
        rmc.time = time;
        rmc.latitude = latitude;
        rmc.longitude = gga.longitude;
        rmc.speed = fixes[i].knots;
        log += testing_support::Line(testing_support::Body(rmc));
    }
    return log;
}

// A coloured run: its bucket's label and the indexes of its fixes (by their latitude).
struct ColoredRun {
    std::string label;
    std::vector<int> fixes;
};

// The coloured document of `log` (the options first --color-by FIELD), and its runs in the
// order written.
std::vector<ColoredRun> Runs(const std::string& log, std::vector<std::string> options,
                             std::string* document = nullptr) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    // Speeds in the log's unit.
    if (options[1] == "speed") {
        options.insert(options.end(), {"--speed-unit", "kn"});
    }
    options.insert(options.end(), {"-q", "-o", "-", "a.log"});
    const Outcome run = ConvertInProcess(dir, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (document != nullptr) {
        *document = run.out;
    }
    std::vector<ColoredRun> runs;
    // Lines, or tracks in time.
    static const std::regex placemark(
        R"(<Placemark>\s*<name>([^<]*)</name>\s*<styleUrl>#color-\d+</styleUrl>\s*<(MultiGeometry|gx:MultiTrack)>([\s\S]*?)</\2>)");
    static const std::regex line(
        R"(<coordinates>([\s\S]*?)</coordinates>|<gx:Track>([\s\S]*?)</gx:Track>)");
    static const std::regex coordinate(R"(10\.0+[, ]60\.(\d+)[, ])");
    for (auto p = std::sregex_iterator(run.out.begin(), run.out.end(), placemark);
         p != std::sregex_iterator(); ++p) {
        const std::string lines = (*p)[3].str();
        for (auto l = std::sregex_iterator(lines.begin(), lines.end(), line);
             l != std::sregex_iterator(); ++l) {
            ColoredRun r{(*p)[1].str(), {}};
            const std::string coordinates = (*l)[1].matched ? (*l)[1].str() : (*l)[2].str();
            for (auto c = std::sregex_iterator(coordinates.begin(), coordinates.end(), coordinate);
                 c != std::sregex_iterator(); ++c) {
                // 0.01 minutes of latitude a fix: 60.000166... degrees for the first after 0.
                const double minutes = std::stod("0." + (*c)[1].str()) * 60;
                r.fixes.push_back(static_cast<int>(minutes / 0.001 + 0.5));
            }
            runs.push_back(r);
        }
    }
    return runs;
}

// The label of the piece that ends at each fix, by the runs.
std::map<int, std::string> PieceLabels(const std::vector<ColoredRun>& runs) {
    std::map<int, std::string> labels;
    for (const ColoredRun& run : runs) {
        for (std::size_t i = 1; i < run.fixes.size(); ++i) {
            EXPECT_EQ(labels.count(run.fixes[i]), 0u) << "a piece drawn twice";
            labels[run.fixes[i]] = run.label;
        }
    }
    return labels;
}

TEST(ColorTest, StepsCutTheBucketsAtTheirValues) {
    // A value at a step belongs to the bucket above it.
    const std::string log = Log({{"1.0"}, {"4.9"}, {"5.0"}, {"9.999"}, {"10.0"}, {"30.0"}, {""}});
    const auto labels = PieceLabels(Runs(log, {"--color-by", "speed", "--color-steps", "5,10"}));
    EXPECT_EQ(labels, (std::map<int, std::string>{{1, "under 5"},
                                                  {2, "5 to 10"},
                                                  {3, "5 to 10"},
                                                  {4, "10 and more"},
                                                  {5, "10 and more"},
                                                  {6, "no value"}}));
    // Steps below zero, for heights below the sea, are steps too.
    EXPECT_EQ(PieceLabels(Runs(log, {"--color-by", "speed", "--color-steps", "-5,2"})).at(1),
              "2 and more");
}

TEST(ColorTest, QuantilesLeaveOutTheStepsThatTie) {
    struct Case {
        const char* what;
        std::vector<Fix> fixes;
        std::vector<std::string> labels;  // of the pieces, from the second fix on
    };
    const std::vector<Case> cases = {
        {"ten values: a step at each fifth",
         {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}, {"10"}},
         {"under 3", "3 to 5", "3 to 5", "5 to 7", "5 to 7", "7 to 9", "7 to 9", "9 and more",
          "9 and more"}},
        {"one value: one bucket, named by it", {{"4"}, {"4"}, {"4"}, {"4"}}, {"4", "4", "4"}},
        {"mostly one value: the steps that tie with it or each other are one",
         {{"2"}, {"2"}, {"2"}, {"2"}, {"2"}, {"2"}, {"2"}, {"2"}, {"3"}, {"8"}},
         {"under 3", "under 3", "under 3", "under 3", "under 3", "under 3", "under 3", "3 and more",
          "3 and more"}},
        {"no value at all: grey", {{""}, {""}, {""}}, {"no value", "no value"}},
        {"steps of many digits: as few as tell them apart, and where they then stand",
         {{"10.1"}, {"31.669"}, {"53.152"}, {"60.3"}, {"70.7"}},
         {"under 32", "53 to 60", "60 to 71", "60 to 71"}},
        {"steps that two digits do not tell apart: more digits",
         {{"1.0"}, {"1.234"}, {"1.237"}, {"1.239"}, {"1.3"}},
         {"1.234 to 1.237", "1.237 to 1.239", "1.239 to 1.3", "1.3 and more"}},
    };
    for (const Case& c : cases) {
        const auto labels = PieceLabels(Runs(Log(c.fixes), {"--color-by", "speed"}));
        std::vector<std::string> found;
        for (const auto& [fix, label] : labels) {
            found.push_back(label);
        }
        EXPECT_EQ(found, c.labels) << c.what;
    }
}

TEST(ColorTest, RunsJoinWithoutAGapAndStopAtASplit) {
    // Alternating colours, and a gap of a minute that --split-time cuts at.
    std::vector<Fix> fixes;
    for (int i = 0; i < 12; ++i) {
        fixes.push_back({i % 3 == 0 ? "20" : "1", 1, i < 6 ? i : 60 + i});
    }
    for (const bool timed : {false, true}) {
        std::vector<std::string> options = {"--color-by", "speed",        "--color-steps",
                                            "10",         "--split-time", "30s"};
        if (timed) {
            options.push_back("--time");
        }
        std::string document;
        const std::vector<ColoredRun> runs = Runs(Log(fixes), options, &document);
        // Every piece once, none across the split from fix 5 to fix 6.
        const auto labels = PieceLabels(runs);
        std::vector<int> ends;
        for (const auto& [fix, label] : labels) {
            ends.push_back(fix);
        }
        EXPECT_EQ(ends, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));
        // Runs in the order of the path within each bucket: each begins where the piece before
        // its first one ended, at a fix of another colour or a segment's start.
        for (const ColoredRun& run : runs) {
            ASSERT_GE(run.fixes.size(), 2u);
            const int first = run.fixes.front();
            EXPECT_TRUE(first == 0 || first == 6 || labels.at(first) != run.label)
                << run.label << " from fix " << first;
        }
        // The path is its colours alone, in time as tracks with their times: written once.
        EXPECT_EQ(document.find("<gx:Track>") != std::string::npos, timed);
        EXPECT_EQ(document.find("<name>The Path</name>"), std::string::npos);
        // Each segment's three runs of 3, 2 and 3 fixes, each beginning at the last of the run
        // before, and the time stamps of Start and End.
        EXPECT_EQ(testing_support::AllMatches(document, "(<when>)").size(), timed ? 16u + 2u : 0u);
        EXPECT_NE(document.find("<Folder>\r\n\t\t<name>Speed (kn)</name>"), std::string::npos);
    }
}

TEST(ColorTest, EachKindOfFixHasItsColour) {
    const std::string log = Log({{"1", 1}, {"1", 2}, {"1", 4}, {"1", 5}, {"1", 2}});
    std::string document;
    const auto labels = PieceLabels(Runs(log, {"--color-by", "fix"}, &document));
    EXPECT_EQ(labels, (std::map<int, std::string>{
                          {1, "DGPS"}, {2, "RTK fixed"}, {3, "RTK float"}, {4, "DGPS"}}));
    // The description lists the colours the path uses, the legend's text.
    EXPECT_NE(document.find("Colours by Fix:\n#56b4e9 DGPS\n#f0e442 RTK fixed\n#e69f00 RTK "
                            "float</description>"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("<Style id=\"color-2\">\r\n\t\t<LineStyle>\r\n\t\t\t<color>ffe9b456"),
              std::string::npos);
}

TEST(ColorTest, WhatColorByRefuses) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Log({{"1"}, {"2"}}));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--color-by", "colour"},
         "invalid --color-by 'colour': altitude, speed, hdop, "
         "satellites or fix"},
        {{"--color-by", "speed", "--gpx"},
         "--color-by colours the path of a KML 2.2 document, not of a GPX one"},
        {{"--color-steps", "1,2"}, "--color-steps is for --color-by, which is not given"},
        {{"--color-by", "fix", "--color-steps", "1"},
         "--color-steps is for a field of numbers: --color-by fix has a colour for each kind "
         "of fix"},
        {{"--color-by", "speed", "--color-steps", "2,2"},
         "invalid --color-steps '2,2': numbers separated by commas, each above the one before"},
        {{"--color-by", "speed", "--color-steps", "1,,2"},
         "invalid --color-steps '1,,2': numbers separated by commas, each above the one before"},
        {{"--color-by", "speed", "--color-steps", "nan"},
         "invalid --color-steps 'nan': numbers separated by commas, each above the one before"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> args = options;
        args.push_back("a.log");
        const Outcome run = ConvertInProcess(dir, args);
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "ostrel-convert: " + message);
    }
}

}  // namespace
