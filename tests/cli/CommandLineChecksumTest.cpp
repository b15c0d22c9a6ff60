// ostrel-convert --verify-checksums: a table of damaged and sound lines through the real binary,
// each document compared with the one written for the same log without the damaged line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

using testing_support::WithChecksum;

// The bodies lack '$' and checksum so that each case can add its own, right or wrong. The
// characters of kGga XOR to 7B, a value with a letter in it, so upper and lower case digits really
// differ, and "*00" is wrong for it. kFirst and kLast are sound sentences at other positions,
// which frame the line under test.
const std::string kGga = "GPGGA,1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kRmc = "GPRMC,2,A,4807.100,N,01131.200,E,022.4,084.4,230394,003.1,W";
const std::string kFirst = WithChecksum("GPGGA,0,4807.000,N,01131.000,E,1,08,0.9,1.0,M,,M,,");
const std::string kLast = WithChecksum("GPGGA,9,4808.000,N,01132.000,E,1,08,0.9,2.0,M,,M,,");

// The document of `log` as ostrel-convert writes it without checking checksums.
std::string DocumentOf(const TempDir& dir, const std::string& log) {
    // The reference has file names of its own, so a.log and a.log.kml stay as the run under test
    // left them. A document names its log, so that name is changed to a.log before the comparison;
    // if it were not found, replace would throw and the test would fail.
    WriteBytes(dir.File("reference.log"), log);
    RunConvert(dir, {"-o", "reference.kml", "reference.log"});
    std::string document = ReadBytes(dir.File("reference.kml"));
    const std::string named = "Source file : reference.log";
    document.replace(document.find(named), named.size(), "Source file : a.log");
    return document;
}

TEST(CommandLineChecksumTest, ALineIsReadOnlyWithItsRightChecksum) {
    // A true row must change nothing against a run without the option; a false row must leave no
    // trace but the note. In the row of two sentences run together, the first 30 characters end
    // just after the longitude's comma of the GGA sentence, and a whole RMC sentence follows: the
    // line counts as one skipped sentence, and neither half gives a position.
    const struct {
        std::string what;
        std::string line;
        bool read;
    } cases[] = {
        {"upper case digits", WithChecksum(kGga), true},
        {"lower case digits", WithChecksum(kGga, true), true},
        {"an RMC sentence", WithChecksum(kRmc), true},
        {"a position report, which has none", "+WGPSPOS:2,0,0,4807.5N,01131.5E,9", true},
        {"a wrong checksum", "$" + kGga + "*00", false},
        {"no checksum", "$" + kGga, false},
        {"a star without digits", "$" + kGga + "*", false},
        {"a star with one digit", WithChecksum(kGga).substr(0, WithChecksum(kGga).size() - 1),
         false},
        {"letters that are not hexadecimal", "$" + kGga + "*GZ", false},
        {"spaces and tabs after the checksum", WithChecksum(kGga) + " \t ", true},
        {"two sentences run together", WithChecksum(kGga).substr(0, 30) + WithChecksum(kRmc),
         false},
        {"characters lost", "$GPRMC,000344.03,A,4808.9992,N,4,02.3*05", false},
    };
    TempDir dir;
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        for (const auto& c : cases) {
            const std::string shown = c.what + " before " +
                                      (end == "\r\n" ? "CR LF"
                                       : end == "\n" ? "LF"
                                                     : "CR");
            const std::string log = kFirst + end + c.line + end + kLast + end;
            WriteBytes(dir.File("a.log"), log);
            const Outcome run = RunConvert(dir, {"--verify-checksums", "a.log"});
            EXPECT_EQ(run.exitCode, 0) << shown;
            EXPECT_EQ(run.err, c.read ? ""
                                      : "ostrel-convert: a.log: 1 sentence with a missing or "
                                        "wrong checksum skipped (the first on line 2)\n")
                << shown;
            // The reference run checks nothing, so for a refused line the log must be built
            // without it.
            const std::string expected = DocumentOf(dir, c.read ? log : kFirst + end + kLast + end);
            EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), expected) << shown;
        }
    }
}

// The first skipped sentence's line as an editor numbers it: a lone CR inside binary records,
// and the CR of CR CR LF or LF CR line ends, begin no line in a log of LF line ends; a log of
// CR line ends alone is counted by them.
TEST(CommandLineChecksumTest, TheLineOfTheFirstSkipIsTheEditorsLine) {
    const std::string damaged = "$" + kGga + "*00";
    const struct {
        std::string log;
        int line;
    } cases[] = {
        {"binary\rrecord\r\r\n" + kFirst + "\n" + damaged + "\n", 3},
        {kFirst + "\r\r\n" + kFirst + "\r\r\n" + damaged + "\r\r\n", 3},
        {kFirst + "\n\r" + kFirst + "\n\r" + damaged + "\n\r", 3},
        {kFirst + "\r" + kFirst + "\r" + damaged + "\r", 3},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteBytes(dir.File("a.log"), c.log);
        EXPECT_EQ(RunConvert(dir, {"--verify-checksums", "a.log"}).err,
                  "ostrel-convert: a.log: 1 sentence with a missing or wrong checksum skipped (the "
                  "first on line " +
                      std::to_string(c.line) + ")\n")
            << c.log;
    }
}

// The end of the file must close the last line as a line end would: a right checksum is accepted
// there, and a wrong one is counted and its sentence dropped.
TEST(CommandLineChecksumTest, TheLastLineWithoutALineEndIsCheckedAlike) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kFirst + "\n" + WithChecksum(kGga));
    EXPECT_EQ(RunConvert(dir, {"--verify-checksums", "a.log"}).err, "");
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")),
              DocumentOf(dir, kFirst + "\n" + WithChecksum(kGga)));

    WriteBytes(dir.File("a.log"), kFirst + "\n" + "$" + kGga + "*00");
    EXPECT_EQ(RunConvert(dir, {"--verify-checksums", "a.log"}).err,
              "ostrel-convert: a.log: 1 sentence with a missing or wrong checksum skipped (the "
              "first on line 2)\n");
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), DocumentOf(dir, kFirst + "\n"));
}

TEST(CommandLineChecksumTest, CountsNameTheFirstLineAndFeedTheEmptyTrackNote) {
    TempDir dir;
    std::string log = "header line\r\n\r\n";
    for (int i = 0; i < 23; ++i) {
        log += "$" + kGga + "*00\r\n$GPGSV,3,1,12*00\r\n";
    }
    WriteBytes(dir.File("a.log"), log);
    const Outcome run = RunConvert(dir, {"--verify-checksums", "a.log"});
    EXPECT_EQ(run.exitCode, 0);
    // The count stands in both notes, first as the reason for the empty track, then with the line
    // where the skipping began.
    EXPECT_EQ(run.err,
              "ostrel-convert: a.log: no position found; the document has no track (23 sentences "
              "with a missing or wrong checksum skipped)\n"
              "ostrel-convert: a.log: 23 sentences with a missing or wrong checksum skipped (the "
              "first on line 3)\n");
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), DocumentOf(dir, ""));

    EXPECT_EQ(RunConvert(dir, {"--verify-checksums", "--quiet", "a.log"}).err, "");
    // Without the option every one of them is read, checksum or not.
    const Outcome unchecked = RunConvert(dir, {"a.log"});
    EXPECT_EQ(unchecked.err, "");
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), DocumentOf(dir, log));
    // Shows that the log does hold positions, so the empty track above came from the option alone.
    EXPECT_NE(ReadBytes(dir.File("a.log.kml")), DocumentOf(dir, ""));
}

TEST(CommandLineChecksumTest, WorksWithEveryTalkerChoice) {
    TempDir dir;
    const std::string gn = WithChecksum("GNGGA,1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,");
    const std::string damagedGl = "$GLGGA,1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,*00";
    WriteBytes(dir.File("a.log"), gn + "\n" + damagedGl + "\n");
    for (const std::string talkers : {"GN,GL", "any"}) {
        const Outcome run = RunConvert(dir, {"--verify-checksums", "--talker", talkers, "a.log"});
        EXPECT_EQ(run.err,
                  "ostrel-convert: a.log: 1 sentence with a missing or wrong checksum skipped "
                  "(the first on line 2)\n")
            << talkers;
    }
    // Each pass writes a.log.kml anew, so this is the document of the last choice, "any". Reading
    // GN alone leaves the GL sentence out by its talker instead of its checksum, so the run
    // without checks must give the same document.
    const std::string kml = ReadBytes(dir.File("a.log.kml"));
    RunConvert(dir, {"--talker", "GN", "a.log"});
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), kml);
}

}  // namespace
