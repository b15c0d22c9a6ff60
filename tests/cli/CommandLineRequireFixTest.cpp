// ostrel-convert --require-fix: which GGA and RMC sentences give a position, through the real
// binary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

using testing_support::ExpectedDocument;
using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// With a checksum that is not theirs: read unless checksums are verified.
std::string Gga(const std::string& latitude, const std::string& longitude,
                const std::string& quality = "1") {
    // Each coordinate comes with its hemisphere, as in "4807.038,N", so one argument fills two
    // fields of the sentence and a case can spoil either. The altitude is the same in every
    // sentence.
    return "$" +
           testing_support::Body(testing_support::GgaFields{.latitude = latitude,
                                                            .longitude = longitude,
                                                            .quality = quality,
                                                            .altitude = "5.0"}) +
           "*47\r\n";
}

// The coordinates are given as for Gga; there is no quality to choose, so the RMC cases differ in
// their position only.
std::string Rmc(const std::string& latitude, const std::string& longitude) {
    return "$" +
           testing_support::Body(testing_support::RmcFields{
               .latitude = latitude, .longitude = longitude, .speed = "0.1", .date = "010199"}) +
           "*6A\r\n";
}

TEST(CommandLineRequireFixTest, OnlySentencesWithAFixAndAWellFormedPositionAreRead) {
    // Each refused row has one thing wrong, so that no other rule can hide the one it tests.
    // Coordinates are degrees followed by two digits of minutes: 9000.000 is exactly 90 degrees
    // and is read, 9000.001 is a thousandth of a minute too far, and 00060.000 is refused for its
    // 60 minutes though one degree is well in range. Short forms count as minutes alone: "5,N" is
    // 5 minutes north.
    const struct {
        std::string line;
        bool read;
    } lines[] = {
        {Gga("4807.038,N", "01131.000,E"), true},
        {Gga("4807.038,N", "01131.000,E", "0"), false},  // no fix
        {Gga("4807.038,N", "01131.000,E", "8"), true},
        {Gga("4807.038,N", "01131.000,E", "9"), false},
        {Gga("4807.038,N", "01131.000,E", ""), false},
        {Gga("4807.038,N", "01131.000,E", "11"), false},
        {Gga("8960.000000,N", "00000.000,E"), false},  // 60 minutes: past the pole
        {Gga("9000.000,S", "18000.000,W"), true},      // the limits themselves
        {Gga("9000.001,N", "00000.000,E"), false},
        {Gga("9100,N", "00000.000,E"), false},
        {Gga("0000.000,N", "18000.5,E"), false},
        {Gga("0000.000,N", "18100.000,E"), false},
        {Gga("4807.03a,N", "01131.000,E"), false},  // garbled, whatever its checksum
        {Gga("48.07.038,N", "01131.000,E"), false},
        {Gga("4807.038,X", "01131.000,E"), false},
        {Gga("4807.038,n", "01131.000,E"), false},
        {Gga("4807.038,N", "01131.000,N"), false},
        {Gga("4807.038,N", "-1131.000,E"), false},
        {Gga("4807,N", "01131,E"), true},
        {Gga("5,N", "7.25,W"), true},
        {Gga(".,N", "01131.000,E"), false},
        {Rmc("4807.038,N", "01131.000,E"), true},
        {Rmc("4807.038,N", "01131.000,"), false},
        {Rmc("0000.000,N", "00060.000,E"), false},
        // The position report has no fix to test.
        {"+WGPSPOS:2,0,0,8960.000N,500.000E,7\r\n", true},
    };
    std::string all;
    std::string readOnes;
    unsigned skipped = 0;
    std::size_t firstSkippedLine = 0;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        all += lines[i].line;
        if (lines[i].read) {
            readOnes += lines[i].line;
        } else if (skipped++ == 0) {
            firstSkippedLine = i + 1;
        }
    }
    // Two folders let both logs be called a.log. The documents name their log, so they can be
    // compared whole, without changing the name in one of them.
    TempDir withFix;
    TempDir expected;
    WriteBytes(withFix.File("a.log"), all);
    WriteBytes(expected.File("a.log"), readOnes);
    const Outcome run = RunConvert(withFix, {"--require-fix", "a.log"});
    ASSERT_EQ(RunConvert(expected, {"a.log"}).exitCode, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "ostrel-convert: a.log: " + std::to_string(skipped) +
                           " sentences without a valid fix skipped (the first on line " +
                           std::to_string(firstSkippedLine) + ")\n");
    EXPECT_EQ(ReadBytes(withFix.File("a.log.kml")), ReadBytes(expected.File("a.log.kml")));

    // Without the option every sentence is read, as the dialog reads them.
    EXPECT_EQ(RunConvert(withFix, {"a.log"}).err, "");
    // Guards the comparison above: the refused sentences do change the document when they are
    // read.
    EXPECT_NE(ReadBytes(withFix.File("a.log.kml")), ReadBytes(expected.File("a.log.kml")));
}

TEST(CommandLineRequireFixTest, ALogWithoutAFixSaysWhyItsTrackIsEmpty) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), "$GPGSV,3,1,12*47\r\n" + Gga("0000.000,N", "00000.000,E", "0"));
    const Outcome run = RunConvert(dir, {"--require-fix", "--verify-checksums", "a.log"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "ostrel-convert: a.log: no position found; the document has no track (1 sentence "
              "with a missing or wrong checksum skipped)\n"
              "ostrel-convert: a.log: 1 sentence with a missing or wrong checksum skipped (the "
              "first on line 2)\n");
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), ExpectedDocument("a.log", {}));

    const Outcome unchecked = RunConvert(dir, {"--require-fix", "a.log"});
    EXPECT_EQ(unchecked.err,
              "ostrel-convert: a.log: no position found; the document has no track (1 sentence "
              "without a valid fix skipped)\n"
              "ostrel-convert: a.log: 1 sentence without a valid fix skipped (the first on line "
              "2)\n");
    EXPECT_EQ(RunConvert(dir, {"--require-fix", "--quiet", "a.log"}).err, "");
}

}  // namespace
