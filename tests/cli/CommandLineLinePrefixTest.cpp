// Sentences that a logger's text comes before or after on their line, through the real binary:
// the documents of fixes read them as the same sentences alone on their lines; the KML 2.0
// document reads only sentences that begin their line.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ConvertProcess.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WithChecksum;
using testing_support::WriteBytes;

namespace {

const std::string kFirst =
    WithChecksum("GPRMC,120000,A,4807.000,N,01131.000,E,010.0,084.4,230394,,");
const std::string kMiddle =
    WithChecksum("GPGGA,120001,4807.038,N,01131.010,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kLast =
    WithChecksum("GPRMC,120002,A,4807.100,N,01131.200,E,012.0,084.4,230394,,");

// The GPX document of `log`, written as a.log in a folder of its own, and what was said.
Outcome Gpx(const std::string& log, std::string& document) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    const Outcome run = RunConvert(dir, {"--gpx", "--verify-checksums", "-q", "a.log"});
    document = ReadBytes(dir.File("a.log.gpx"));
    return run;
}

TEST(CommandLineLinePrefixTest, ASentenceAfterALoggersPrefixOrBeforeItsSuffixIsRead) {
    const struct {
        std::string what;
        std::string line;
        bool read;
    } cases[] = {
        {"alone", kMiddle, true},
        {"Android's GnssLogger line", "NMEA," + kMiddle + ",1513187753149", true},
        {"a time and a space", "2026-03-15 12:00:01.123 " + kMiddle, true},
        {"a tab", "12:00:01\t" + kMiddle, true},
        {"a semicolon", "1513187753149;" + kMiddle, true},
        {"a colon", "rx:" + kMiddle, true},
        {"a bar", "gps|" + kMiddle, true},
        {"a field after the checksum", kMiddle + ",1513187753149", true},
        {"a word after the checksum", kMiddle + " ok", true},
        {"a '$' of the prefix's own before it", "paid $5 at 12:00 " + kMiddle, true},
        {"a '$' after a letter", "x" + kMiddle, false},
        {"a wrong checksum after a prefix", "NMEA," + kMiddle.substr(0, kMiddle.size() - 2) + "00",
         false},
    };
    std::string expectedRead;
    std::string expectedSkipped;
    Gpx(kFirst + "\r\n" + kMiddle + "\r\n" + kLast + "\r\n", expectedRead);
    Gpx(kFirst + "\r\n" + kLast + "\r\n", expectedSkipped);
    for (const auto& c : cases) {
        std::string document;
        const Outcome run = Gpx(kFirst + "\r\n" + c.line + "\r\n" + kLast + "\r\n", document);
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
        EXPECT_EQ(document, c.read ? expectedRead : expectedSkipped) << c.what;
    }
}

// Notes name the log's line of the sentence, and the KML 2.0 document keeps its rule: a sentence
// begins its line, and reads to the line's end.
TEST(CommandLineLinePrefixTest, NotesNameTheLogsLineAndTheKml20DocumentReadsLineStartsOnly) {
    TempDir dir;
    const std::string bad = "NMEA," + kMiddle.substr(0, kMiddle.size() - 2) + "00,1513187753149";
    WriteBytes(dir.File("a.log"), "header\r\n" + kFirst + "\r\n" + bad + "\r\n" + kLast + "\r\n");
    const Outcome run = RunConvert(dir, {"--gpx", "--verify-checksums", "a.log"});
    EXPECT_NE(run.err.find("1 sentence with a missing or wrong checksum skipped (the first on "
                           "line 3)"),
              std::string::npos)
        << run.err;

    WriteBytes(dir.File("b.log"), "NMEA," + kMiddle + ",1513187753149\r\n");
    const Outcome kml20 = RunConvert(dir, {"b.log"});
    EXPECT_EQ(kml20.exitCode, 0);
    EXPECT_EQ(ReadBytes(dir.File("b.log.kml")).find("<coordinates>"), std::string::npos);
    const Outcome gpx = RunConvert(dir, {"--gpx", "b.log"});
    EXPECT_NE(ReadBytes(dir.File("b.log.gpx")).find("<trkpt"), std::string::npos) << gpx.err;
}

}  // namespace
