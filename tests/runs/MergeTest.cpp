// --merge: logs into one document, in the order of their first times, each whole and shaped by
// itself; overlaps told, a log without a date beside dated ones, a log that fails, a thousand
// logs.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WriteBytes;

// `count` fixes a second from hh:mm:00 on `date` ("" for GGA alone, no date), going north from
// `latitude` minutes past 60 degrees.
std::string Log(int hour, int minute, int count, const char* date, int latitude) {
    std::string log;
    for (int i = 0; i < count; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d", hour, minute, i);
        char where[32];
        std::snprintf(where, sizeof where, "60%02d.%03d,N", latitude, i * 10);
        testing_support::GgaFields gga;
        gga.time = time;
        gga.latitude = where;
        gga.longitude = "01000.000,E";
        log += testing_support::Line(testing_support::Body(gga));
        if (*date != '\0') {
            testing_support::RmcFields rmc;
            rmc.time = time;
            rmc.latitude = where;
            rmc.longitude = gga.longitude;
            rmc.date = date;
            log += testing_support::Line(testing_support::Body(rmc));
        }
    }
    return log;
}

// The first two decimals of latitude of each position of a GPX document's segments, in order.
std::vector<std::string> Segments(const std::string& gpx) {
    std::vector<std::string> segments;
    for (std::size_t at = gpx.find("<trkseg>"); at != std::string::npos;
         at = gpx.find("<trkseg>", at + 1)) {
        const std::string segment = gpx.substr(at, gpx.find("</trkseg>", at) - at);
        std::string minutes;
        for (const std::string& latitude : AllMatches(segment, "lat=\"60\\.(\\d\\d)")) {
            minutes += (minutes.empty() ? "" : " ") + latitude;
        }
        segments.push_back(minutes);
    }
    return segments;
}

TEST(MergeTest, LogsGoInTheOrderOfTheirFirstTimesEachWhole) {
    TempDir dir;
    // a: 12:00, b: 09:00 the same day, c: overlapping a, d: a day later.
    WriteBytes(dir.File("a.log"), Log(12, 0, 3, "150326", 10));
    WriteBytes(dir.File("b.log"), Log(9, 0, 3, "150326", 20));
    WriteBytes(dir.File("c.log"), Log(12, 0, 3, "150326", 30));
    WriteBytes(dir.File("d.log"), Log(8, 0, 2, "160326", 40));
    struct Case {
        std::vector<std::string> logs;
        std::vector<std::string> segments;  // by latitude: b's .33, a's .16, c's .50, d's .66
        std::string overlap;
    };
    const std::vector<Case> cases = {
        {{"a.log", "b.log"}, {"33 33 33", "16 16 16"}, ""},
        {{"b.log", "a.log"}, {"33 33 33", "16 16 16"}, ""},
        {{"d.log", "c.log", "a.log", "b.log"},
         {"33 33 33", "50 50 50", "16 16 16", "66 66"},
         "ostrel-convert: m.gpx: c.log and a.log overlap in time: each is kept whole, one after "
         "the other\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--merge", "-o", "m.gpx"};
        args.insert(args.end(), c.logs.begin(), c.logs.end());
        const Outcome run = RunConvert(dir, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Segments(ReadBytes(dir.File("m.gpx"))), c.segments);
        EXPECT_NE(run.err.find("ostrel-convert: m.gpx: merged " + std::to_string(c.logs.size()) +
                               " logs into one document, in the order of their first times\n" +
                               c.overlap),
                  std::string::npos)
            << run.err;
        // A note for each log, and the whole's statistics.
        for (const std::string& log : c.logs) {
            EXPECT_NE(run.err.find("ostrel-convert: " + log + ": the track: fixes "),
                      std::string::npos);
        }
        EXPECT_NE(run.err.find("ostrel-convert: m.gpx: the track: fixes "), std::string::npos);
    }
}

TEST(MergeTest, ALogWithoutADateGoesAfterTheDatedOnes) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Log(12, 0, 3, "150326", 10));
    WriteBytes(dir.File("undated.log"), Log(11, 0, 3, "", 50));
    WriteBytes(dir.File("b.log"), Log(9, 0, 3, "150326", 20));
    const Outcome run =
        RunConvert(dir, {"--merge", "-o", "m.gpx", "undated.log", "a.log", "b.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Segments(ReadBytes(dir.File("m.gpx"))),
              (std::vector<std::string>{"33 33 33", "16 16 16", "83 83 83"}));
    // With its own --date, it is dated by it, and takes its place among the others.
    const Outcome dated = RunConvert(
        dir, {"--merge", "--date", "2026-03-15", "-o", "d.gpx", "undated.log", "a.log", "b.log"});
    ASSERT_EQ(dated.exitCode, 0) << dated.err;
    EXPECT_EQ(Segments(ReadBytes(dir.File("d.gpx"))),
              (std::vector<std::string>{"33 33 33", "83 83 83", "16 16 16"}));
    // A track in time of logs of which one has no time has none.
    const Outcome timed =
        RunConvert(dir, {"--merge", "--time", "-o", "t.kml", "undated.log", "a.log"});
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    EXPECT_EQ(ReadBytes(dir.File("t.kml")).find("<gx:Track>"), std::string::npos);
    EXPECT_NE(timed.err.find("ostrel-convert: t.kml: the document has no time: not every log's "
                             "fixes have a date and time"),
              std::string::npos)
        << timed.err;
}

TEST(MergeTest, ALogThatFailsLeavesTheOthersMerged) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Log(12, 0, 3, "150326", 10));
    WriteBytes(dir.File("b.log"), Log(9, 0, 3, "150326", 20));
    std::filesystem::create_directory(dir.File("folder.log"));
    const Outcome run =
        RunConvert(dir, {"--merge", "-o", "m.kml", "a.log", "missing.log", "folder.log", "b.log"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("ostrel-convert: missing.log: The system cannot find the file "
                           "specified.\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("ostrel-convert: folder.log: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("merged 2 logs into one document"), std::string::npos) << run.err;
    // A KML 2.2 document, not the dialog's 2.0 one, of both segments.
    const std::string kml = ReadBytes(dir.File("m.kml"));
    EXPECT_NE(kml.find("http://www.opengis.net/kml/2.2"), std::string::npos);
    EXPECT_EQ(AllMatches(kml, "(<LineString>)").size(), 2u);
}

TEST(MergeTest, WhatMergeRefuses) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Log(12, 0, 3, "150326", 10));
    std::filesystem::create_directory(dir.File("b"));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--merge", "a.log"}, "--merge writes one document: give its name with --output"},
        {{"--merge", "-o", "m.kml", "a.log", "-"}, "--merge reads log files, not standard input"},
        {{"--merge", "--follow", "-o", "m.kml", "a.log"},
         "--merge is for whole logs, not for --follow"},
        {{"--merge", "-o", "a.log", "a.log"},
         "the document 'a.log' is the log 'a.log': give each file a name of its own"},
        {{"--merge", "-o", "m.kml", "a.log", "b/../a.log"},
         "--merge reads each log once: a.log and b/../a.log are the same log"},
        {{"--merge", "-o", "m.kml", "a.log", "a.log"},
         "--merge reads each log once: a.log is given twice"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome run = RunConvert(dir, args);
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "ostrel-convert: " + message);
    }
}

// Each log is opened, read and closed before the next: more logs than the files a process may
// hold open make one document.
TEST(MergeTest, ThousandsOfLogsAreAsManySegmentsUnderAnyOpenFileLimit) {
    TempDir dir;
    std::vector<std::string> args = {"-q", "--merge", "--geojson", "-o", "m.geojson"};
    for (int i = 0; i < 1100; ++i) {
        const std::string name = "log" + std::to_string(i) + ".log";
        WriteBytes(dir.File(name), Log(i / 60 % 24, i % 60, 2, "150326", i % 60));
        args.push_back(name);
    }
    const Outcome run = RunConvert(dir, args, testing_support::Streams::Limited("ulimit -n 64"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string document = ReadBytes(dir.File("m.geojson"));
    EXPECT_NE(document.find("\"type\": \"MultiLineString\""), std::string::npos);
    EXPECT_NE(document.find("\"fixes\": 2200, \"segments\": 1100,"), std::string::npos);
}

// A merge that read no log writes no document, and one out of memory says so: the earlier
// document stays as it was.
TEST(MergeTest, AMergeThatDidNotGoThroughLeavesTheEarlierDocument) {
    TempDir dir;
    WriteBytes(dir.File("m.gpx"), "earlier");
    std::filesystem::create_directory(dir.File("folder.log"));
    const Outcome missing =
        RunConvert(dir, {"--merge", "-o", "m.gpx", "one.log", "two.log", "folder.log"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "ostrel-convert: folder.log: is a folder, not a log\n"
              "ostrel-convert: one.log: The system cannot find the file specified.\n"
              "ostrel-convert: two.log: The system cannot find the file specified.\n");
    EXPECT_EQ(ReadBytes(dir.File("m.gpx")), "earlier");
#if !defined(__SANITIZE_ADDRESS__)
    // A million fixes, 64 MB of them, in a process of 96 MB.
    std::string log;
    for (int i = 0; i < 1000; ++i) {
        log += Log(i / 60 % 24, i % 60, 60, "", i % 60);
    }
    std::string big;
    for (int i = 0; i < 17; ++i) {
        big += log;
    }
    WriteBytes(dir.File("big.log"), big);
    const Outcome out = RunConvert(dir, {"--merge", "-o", "m.gpx", "big.log"},
                                   testing_support::Streams::Limited("ulimit -v 96000"));
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.err,
              "ostrel-convert: m.gpx: Out of memory: the command could not be completed.\n");
    EXPECT_EQ(ReadBytes(dir.File("m.gpx")), "earlier");
#endif
}

// The view is bounded as every run bounds it, and -v says "All done!" for a merge too.
TEST(MergeTest, TheViewIsBoundedAndAllDoneSaid) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Log(12, 0, 3, "150326", 10));
    const Outcome run = RunConvert(dir, {"-v", "--merge", "-o", "m.kml", "--range", "5", "--tilt",
                                         "-4", "--heading", "999", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string kml = ReadBytes(dir.File("m.kml"));
    EXPECT_EQ(AllMatches(kml, "<range>([^<]*)</range>"), std::vector<std::string>{"10"});
    EXPECT_EQ(AllMatches(kml, "<tilt>([^<]*)</tilt>"), std::vector<std::string>{"0"});
    EXPECT_EQ(AllMatches(kml, "<heading>([^<]*)</heading>"), std::vector<std::string>{"359"});
    EXPECT_NE(run.err.find("ostrel-convert: m.kml: All done!\n"), std::string::npos) << run.err;
}

}  // namespace
