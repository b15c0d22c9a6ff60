// Whole documents from small logs, compared byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Conversion.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/TestFiles.h"

using testing_support::ConvertLog;
using testing_support::ExpectedDocument;
using testing_support::ExpectedPosition;

namespace {

const std::string kGga = "$GPGGA,123519,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47";
// Longitude, latitude, height. The digits before the last two of the whole part are degrees, the
// rest minutes: 145.300 is 1 + 45.3 / 60 = 1.755, and 130.500 is 1 + 30.5 / 60 = 1.50833333333.
const ExpectedPosition kGgaPosition{"1.75500000000", "1.50833333333", "545.4"};

const std::string kRmc = "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*6A";
const ExpectedPosition kRmcPosition{"11.51666666667", "48.11730000000", "0"};

const std::string kReport = "+WGPSPOS:2,1,2,3000.000S,02000.000W,12.5";
// S and W make the values negative. The height is the report's sixth field, copied as text.
const ExpectedPosition kReportPosition{"-20.00000000000", "-30.00000000000", "12.5"};

// ConvertLog called without a dialog converts under the name track.log, which is why the expected
// documents here are built with that path.
TEST(ConversionTest, OnePositionGivesStartPathViewOneLineAndEnd) {
    const auto run = ConvertLog(kGga + "\r\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(run.kml, ExpectedDocument("track.log", {kGgaPosition}));
}

TEST(ConversionTest, DocumentHasNoByteOrderMarkAndNoFinalLineEnd) {
    const auto run = ConvertLog(kGga + "\n");
    EXPECT_TRUE(run.kml.starts_with("<?xml"));
    EXPECT_TRUE(run.kml.ends_with("\r\n\r\n</kml>"));
    // The space between the comment's end and the line end belongs to the document; an editor that
    // trims it here breaks the comparison.
    EXPECT_NE(run.kml.find("\t<!-- End Style Definitions --> \r\n"), std::string::npos);
}

// A log without a usable position is no failure: the result is 0 and the document is complete,
// only without points. Each entry breaks one condition for taking a sentence.
TEST(ConversionTest, LogsWithoutAcceptedSentenceGiveTheEmptyDocument) {
    const std::string emptyDocument = ExpectedDocument("track.log", {});
    const std::vector<std::string> logs = {
        "",
        "# a comment\r\n$GPGSA,A,3,17,28,,,,,,,,,,,1.8,1.1,1.5*33\r\n",
        "$gpgga,123519,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\n",  // lower case
        " " + kGga + "\n",                                                   // not at the start
        "$GPRMC,123520,V,4807.038,N,01131.000,E,022.4,084.4,230394,,*6A\n",  // void
        "$GPRMC,123520,a,4807.038,N,01131.000,E,022.4,084.4,230394,,*6A\n",  // lower-case status
        "$GPRMC,123520,AA,4807.038,N,01131.000,E\n",
        "$GPGGA,1,130.500,N,145.300,E,1,08,0.9\n",   // 9 fields
        "$GPRMC,1,A,4807.038,N,01131.000\n",         // 6 fields
        "+WGPSPOS:2,1,2,3000.000S,02000.000W\n",     // 5 fields
        "$GPGGA,123519,,,,,0,00,99.9,,M,,M,,*48\n",  // no fix
        "$GPGGA,123519,130.500,N,,E,1,08,0.9,545.4,M,46.9,M,,*47\n",
        "$GPRMC,123520,A,,N,01131.000,E,022.4,084.4,230394,,*6A\n",
        "$GPRMC,123520,A,4807.038,N,,E,022.4,084.4,230394,,*6A\n",
        "+WGPSPOS:2,1,2,,02000.000W,12.5\n",
        "+WGPSPOS:2,1,2,3000.000S,,12.5\n",
    };
    for (const auto& log : logs) {
        const auto run = ConvertLog(log);
        EXPECT_EQ(run.result, 0) << log;
        EXPECT_EQ(run.kml, emptyDocument) << log;
    }
}

TEST(ConversionTest, LineEndsAndAMissingLastLineEndGiveTheSameDocument) {
    const std::string expected =
        ExpectedDocument("track.log", {kGgaPosition, kRmcPosition, kReportPosition});
    // Three line ends, each with and without one after the last sentence, give six logs for one
    // document. The last sentence must count even when the data simply stops.
    for (const std::string& eol : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
        for (const std::string& last : {eol, std::string()}) {
            const auto run = ConvertLog(kGga + eol + kRmc + eol + kReport + last);
            EXPECT_EQ(run.kml, expected) << "line end size " << eol.size();
        }
    }
}

// The position report comes first here, so the start and the view must follow the order in the log
// and not the kind of sentence.
TEST(ConversionTest, StartAndViewStandAtTheFirstPositionEndAtTheLast) {
    const auto run = ConvertLog(kReport + "\n" + kGga + "\n" + kRmc + "\n");
    EXPECT_EQ(run.kml,
              ExpectedDocument("track.log", {kReportPosition, kGgaPosition, kRmcPosition}));
}

TEST(ConversionTest, SkippedSentenceKeepsThePreviousPositionForTheEnd) {
    // Its coordinates are well formed and differ from the GGA's, so a run that stored them before
    // checking the status would put the end at 50 degrees north.
    const std::string voidRmc = "$GPRMC,123521,V,5000.000,N,01000.000,E,0,0,230394,,*6A";
    const std::string noFix = "$GPGGA,123522,,,,,0,00,99.9,,M,,M,,*48";
    const auto run = ConvertLog(kGga + "\n" + voidRmc + "\n" + noFix + "\n");
    EXPECT_EQ(run.kml, ExpectedDocument("track.log", {kGgaPosition}));
}

// An empty list of positions means the line is skipped. The cases go in pairs around each
// threshold: "0.9," ends a sentence of 9 fields, since the last comma adds none, while "545.4,"
// still ends one of 10.
TEST(ConversionTest, FieldCountThresholdsAndTrailingSeparator) {
    struct Case {
        std::string line;
        std::vector<ExpectedPosition> positions;
    };
    const std::vector<Case> cases = {
        // GGA: 10 fields taken, 9 not; a comma before the line end adds no field.
        {"$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4", {kGgaPosition}},
        {"$GPGGA,1,130.500,N,145.300,E,1,08,0.9,", {}},
        {"$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,", {kGgaPosition}},
        // RMC: 7 fields taken, 6 not; the 13-field sentence with its checksum.
        {"$GPRMC,1,A,4807.038,N,01131.000,E", {kRmcPosition}},
        {"$GPRMC,1,A,4807.038,N,01131.000,", {}},
        {kRmc, {kRmcPosition}},
        // Position report: 6 taken, 5 not.
        {kReport, {kReportPosition}},
        {"+WGPSPOS:2,1,2,3000.000S,02000.000W,", {}},
        // A tag followed by further letters counts; the checksum is never verified.
        {"$GPGGAX,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*00", {kGgaPosition}},
    };
    for (const auto& c : cases) {
        const auto run = ConvertLog(c.line + "\r\n");
        EXPECT_EQ(run.kml, ExpectedDocument("track.log", c.positions)) << c.line;
    }
}

// Unlike an empty latitude or longitude, an empty height does not drop the sentence. The field
// still counts towards the ten and its empty text is written as it is.
TEST(ConversionTest, EmptyHeightEndsTheCoordinateLineInAComma) {
    const auto run = ConvertLog("$GPGGA,1,130.500,N,145.300,E,1,08,0.9,,M,46.9,M,,*47\n");
    EXPECT_NE(run.kml.find("\t\t\t\t\t1.75500000000,1.50833333333,\r\n"), std::string::npos);
}

// Points are not merged by time or place: both sentences give a point, the second with the height
// 0 of an RMC.
TEST(ConversionTest, TheSameMomentInTwoSentencesGivesTwoPoints) {
    const std::string rmcSamePlace = "$GPRMC,123519,A,130.500,N,145.300,E,0,0,230394,,*00";
    const auto run = ConvertLog(kGga + "\n" + rmcSamePlace + "\n");
    const ExpectedPosition rmcPosition{"1.75500000000", "1.50833333333", "0"};
    EXPECT_EQ(run.kml, ExpectedDocument("track.log", {kGgaPosition, rmcPosition}));
}

// The three view texts are expected in the order range, tilt, heading, and unchanged: even a tilt
// of -5 is written as given.
TEST(ConversionTest, ViewTextsAndInputPathGoIntoTheDocument) {
    CConvertDlg dlg;
    dlg.m_strInputFile = "/home/user/logs/drive.nmea";
    dlg.m_strRange = "2000000";
    dlg.m_strTilt = "-5";
    dlg.m_strHeading = "359";
    const auto run = ConvertLog(dlg, kGga + "\n");
    EXPECT_EQ(run.kml, ExpectedDocument("/home/user/logs/drive.nmea", {kGgaPosition},
                                        {"2000000", "-5", "359"}));
}

// The dialog's writer operations, called by hand in the document's order, write the very bytes
// that its run writes for two positions: they are that writer, not a copy of it.
TEST(ConversionTest, TheDialogsWriterOperationsWriteTheRunsDocument) {
    CConvertDlg dlg;
    dlg.m_strInputFile = "drive.nmea";
    dlg.m_strRange = "500";
    dlg.m_strTilt = "45";
    dlg.m_strHeading = "90";
    const std::string rmc = "$GPRMC,123520,A,130.510,N,145.310,E,0,0,230394,,*00";
    const auto run = ConvertLog(dlg, kGga + "\n" + rmc + "\n");
    // Stops here if the run failed, as its document would be nothing to compare with.
    ASSERT_EQ(run.result, 0);

    testing_support::TempDir dir;
    const HANDLE out = testing_support::CreateKml(dir.File("by-hand.kml"));
    // The order of the calls is the order of the bytes, as each appends to the file. The view and
    // the line string belong inside the path's placemark, and the coordinates between the line
    // string's open and close.
    dlg.WriteKmlHeader(out);
    dlg.WriteStyles(out);
    dlg.WriteFolderOpen(out, "A path", "A description");
    // The writers take a coordinate as one text with its letter last, as NmeaToDegrees reads it,
    // and not as the two fields of the sentence.
    dlg.WritePointPlacemark(out, "Start", "145.300E", "130.500N");
    dlg.WritePathPlacemarkOpen(out, "The Path");
    dlg.WriteLookAt(out, "145.300E", "130.500N");
    dlg.WriteLineStringOpen(out);
    dlg.WriteCoordinate(out, "145.300E", "130.500N", "545.4");
    dlg.WriteCoordinate(out, "145.310E", "130.510N", "0");
    dlg.WriteLineStringClose(out);
    dlg.WritePlacemarkClose(out);
    // The end repeats the last coordinate written above; the start and the view used the first.
    dlg.WritePointPlacemark(out, "End", "145.310E", "130.510N");
    dlg.WriteDocumentClose(out);
    CloseHandle(out);
    EXPECT_EQ(testing_support::ReadBytes(dir.File("by-hand.kml")), run.kml);
}

TEST(ConversionTest, LinesAndFieldsBeyondTheFixedLimitsAreSkippedWhole) {
    const std::string gga = "$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4";
    // A NUL ends the sentence for the splitter, so padding after it changes only the line's
    // length.
    const auto padded = [&](std::size_t length) {
        // The sentence is 43 characters, so padded(998) adds a NUL and 954 x. The length must be
        // at least 44, or the unsigned subtraction wraps.
        return gga + '\0' + std::string(length - gga.size() - 1, 'x');
    };
    struct Case {
        std::string line;  // the last line of the log
        bool taken;
    };
    // Some cases have no line end, which works only because each line is the last of its log. For
    // the table limit, the sentence brings 10 fields and 18 commas add 18, the last of them
    // holding the x: 28 in all.
    const std::vector<Case> cases = {
        // 998 characters and a line end fit the line buffer, 999 do not; without a line end,
        // 999 fit and 1000 do not.
        {padded(998) + "\n", true},
        {padded(999) + "\n", false},
        {padded(999), true},
        {padded(1000), false},
        {padded(100000) + "\r\n", false},
        // A field of 19 characters fits its slot, one of 20 does not.
        {gga + "," + std::string(19, '9') + "\n", true},
        {gga + "," + std::string(20, '9') + "\n", false},
        // 28 fields fit the table, 29 do not.
        {gga + std::string(18, ',') + "x\n", true},
        {gga + std::string(19, ',') + "x\n", false},
    };
    for (const auto& c : cases) {
        // The RMC in front shows that a skipped line costs nothing else: its point stays, and the
        // path then ends there.
        const auto run = ConvertLog(kRmc + "\n" + c.line);
        const std::vector<ExpectedPosition> positions =
            c.taken ? std::vector{kRmcPosition, kGgaPosition} : std::vector{kRmcPosition};
        // Prints the length and not the line, which can be over 100000 characters long.
        EXPECT_EQ(run.kml, ExpectedDocument("track.log", positions)) << c.line.size();
    }
}

// The explicit length of 10 is needed because the text starts with a NUL; without it the string
// would be empty, and the RMC would be joined to the GGA's line.
TEST(ConversionTest, BytesAfterAnAcceptedPrefixAndControlBytesAreHarmless) {
    // A NUL ends the sentence for the splitter; the next line is read as usual.
    const auto run = ConvertLog(kGga + std::string("\0garbage\x01\n", 10) + kRmc + "\n");
    EXPECT_EQ(run.kml, ExpectedDocument("track.log", {kGgaPosition, kRmcPosition}));
}

}  // namespace
