// ostrel-convert's --talker choice and the line that says a document has no track, through
// the real binary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

using testing_support::ExpectedDocument;
using testing_support::ExpectedPosition;
using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A GGA sentence of `talker` at whole degrees (ddmm with zero minutes): `degrees` N, E.
std::string Gga(const std::string& talker, int degrees) {
    // Zero minutes let whole degrees pass through unchanged: degrees 4 gives "400.000", read as 4
    // degrees 00.000 minutes. The "*47" at the end is fixed text, not computed from the fields, so
    // these sentences suit only runs that leave checksums unverified; the --verify-checksums case
    // below counts on that and expects no track.
    const std::string d = std::to_string(degrees) + "00.000";
    return "$" +
           testing_support::Body(testing_support::GgaFields{.talker = talker,
                                                            .time = "1",
                                                            .latitude = d + ",N",
                                                            .longitude = d + ",E",
                                                            .altitude = "5.0"}) +
           "*47\r\n";
}

// The RMC counterpart of Gga, at the same kind of whole-degree position. It carries no altitude,
// which is why the tests expect height "0" for it where a GGA sentence gives "5.0".
std::string Rmc(const std::string& talker, int degrees) {
    const std::string d = std::to_string(degrees) + "00.000";
    return "$" +
           testing_support::Body(testing_support::RmcFields{.talker = talker,
                                                            .time = "1",
                                                            .latitude = d + ",N",
                                                            .longitude = d + ",E",
                                                            .speed = "0.1",
                                                            .date = "010199"}) +
           "*6A\r\n";
}

// Builds the position a sentence from Gga or Rmc should come out as: 3 becomes "3.00000000000",
// with the eleven decimals the document is expected to have. Both coordinates are the same text,
// so these cases tell sentences apart but not longitude from latitude.
ExpectedPosition At(int degrees, const std::string& height) {
    const std::string d = std::to_string(degrees) + ".00000000000";
    return {d, d, height};
}

// One sentence of each kind the option decides on, and the position report, which is always
// read, and a proprietary sentence, which never is.
const std::string kMixed = Gga("GP", 1) + Gga("GN", 2) + Rmc("GL", 3) + Rmc("GP", 4) +
                           "+WGPSPOS:2,0,0,500.000N,500.000E,7\r\n" + Gga("PX", 6) + Rmc("BD", 7) +
                           "$GNGSA,A,3,,,,,,,,,,,,,1.8,1.1,1.5*33\r\n";

// Each positioned line of kMixed sits at a degree of its own, so the expected positions show
// exactly which lines were read: 1 and 2 are GGA, 3, 4 and 7 are RMC, 5 is the position report.
// Degree 6, the PX sentence, appears in no case, not even under "any".
TEST(CommandLineTalkerTest, TheTalkersChosenAreReadExactlyAsGp) {
    const struct {
        std::vector<std::string> args;
        // In log order, whatever order the talkers are listed in: "GL,BD" still gives 3, 5, 7. The
        // hint in err is expected only where unread GGA/RMC sentences outnumber the positions. GN
        // alone gives 2 positions against 4 unread, so it speaks; the default gives 3 against 3
        // and stays silent.
        std::vector<ExpectedPosition> positions;
        std::string err = "";
    } cases[] = {
        {{}, {At(1, "5.0"), At(4, "0"), At(5, "7")}},
        {{"--talker", "GP"}, {At(1, "5.0"), At(4, "0"), At(5, "7")}},
        {{"--talker", "GN"},
         {At(2, "5.0"), At(5, "7")},
         "ostrel-convert: mixed.log: the track has 2 positions, but the log has 4 GGA/RMC "
         "sentences of talkers BD, GL, GP: --talker BD,GL,GP reads them\n"},
        {{"--talker", "GL,BD"}, {At(3, "0"), At(5, "7"), At(7, "0")}},
        {{"--talker=GN,GP"}, {At(1, "5.0"), At(2, "5.0"), At(4, "0"), At(5, "7")}},
        {{"--talker", "any"},
         {At(1, "5.0"), At(2, "5.0"), At(3, "0"), At(4, "0"), At(5, "7"), At(7, "0")}},
    };
    TempDir dir;
    WriteBytes(dir.File("mixed.log"), kMixed);
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out.kml", "mixed.log"});
        const Outcome run = RunConvert(dir, args);
        // The label for failure messages. The empty check comes first because back() on an empty
        // vector is undefined, and the default case has no arguments.
        const std::string shown = c.args.empty() ? "(default)" : c.args.back();
        EXPECT_EQ(run.exitCode, 0) << shown;
        EXPECT_EQ(run.err, c.err) << shown;
        EXPECT_EQ(ReadBytes(dir.File("out.kml")), ExpectedDocument("mixed.log", c.positions))
            << shown;
    }
}

TEST(CommandLineTalkerTest, ABadTalkerListIsAUsageError) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Gga("GP", 1));
    // Each entry breaks one part of the rule: length ("G", "GPS"), capitals ("gp"), letters only
    // ("G1"), an empty item ("GP,,GN", "GP,", ",GP" and the empty list), or the leading P ("PX").
    // "any" counts only in lower case and on its own, so "ANY" and "GP,any" fail too.
    for (const std::string list :
         {"G", "gp", "GP,,GN", "", "GP,", ",GP", "GPS", "PX", "GP,any", "ANY", "G1"}) {
        const Outcome run = RunConvert(dir, {"--talker", list, "a.log"});
        EXPECT_EQ(run.exitCode, 2) << list;
        // The list is quoted back just as it was typed, so the empty one shows as ''.
        EXPECT_EQ(run.err, "ostrel-convert: invalid talker list '" + list +
                               "': two capital letters each, not beginning with P, separated by "
                               "commas (GP,GN), or 'any'\nTry 'ostrel-convert --help'.\n")
            << list;
        // Without -o the document would be a.log.kml. The log holds a GP sentence that the default
        // choice reads, so a run that went on after the error would leave this file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.File("a.log.kml"))) << list;
    }
}

TEST(CommandLineTalkerTest, AShortOrEmptyTrackIsSaidAloudAndSaysWhatWouldReadIt) {
    const std::string kNoTrack =
        "ostrel-convert: a.log: no position found; the document has no track\n";
    std::string gnOnly;
    // Alternates the two kinds, 72 GGA and 72 RMC, all at one place. The expected count of 144
    // therefore shows that both kinds are added up and that repeated positions are not merged.
    for (int i = 0; i < 144; ++i) {
        gnOnly += i % 2 == 0 ? Gga("GN", 1) : Rmc("GN", 1);
    }
    const struct {
        std::string log;
        std::vector<std::string> args;
        // All of standard error, compared exactly. --quiet removes both the no-track line and the
        // hint about a longer track; -q followed by -v brings back "All done!" but neither of
        // those.
        std::string err;
    } cases[] = {
        {"", {}, "ostrel-convert: a.log: no position found; the document has no track\n"},
        {"no sentences here\r\n$GPGSV,3,1,12*47\r\n",
         {},
         "ostrel-convert: a.log: no position found; the document has no track\n"},
        {gnOnly,
         {},
         "ostrel-convert: a.log: no position found; the document has no track (the log has 144 "
         "GGA/RMC sentences of talker GN: --talker GN reads them)\n"},
        {Gga("GN", 1) + Rmc("GL", 2) + Gga("GL", 3),
         {"--talker", "BD"},
         "ostrel-convert: a.log: no position found; the document has no track (the log has 3 "
         "GGA/RMC sentences of talkers GL, GN: --talker GL,GN reads them)\n"},
        {Gga("GA", 1),
         {},
         "ostrel-convert: a.log: no position found; the document has no track (the log has 1 "
         "GGA/RMC sentence of talker GA: --talker GA reads them)\n"},
        {gnOnly, {"--quiet"}, ""},
        {gnOnly, {"-q", "-v"}, "ostrel-convert: a.log: All done!\n"},
        {gnOnly, {"--talker", "GN"}, ""},
        // Only sentences that would have given a position count: no position, no fix
        // (status V), too few fields, a wrong checksum when checksums are verified.
        {"$GNGGA,1,,,,,0,00,,,M,,M,,*47\r\n$GNRMC,1,V,100.0,N,100.0,E,0,0,010199,,*6A\r\n"
         "$GNGGA,1,100.0,N,100.0,E\r\n" +
             Gga("GL", 1),
         {},
         "ostrel-convert: a.log: no position found; the document has no track (the log has 1 "
         "GGA/RMC sentence of talker GL: --talker GL reads them)\n"},
        {"$GNRMC,1,V,100.0,N,100.0,E,0,0,010199,,*6A\r\n", {}, kNoTrack},
        {Gga("GN", 1), {"--verify-checksums"}, kNoTrack},
        {"$GNGGA,1,100.000,N,100.000,E,0,00,,,M,,M,,\r\n", {"--require-fix"}, kNoTrack},
        // A track that other talkers would make longer.
        {Gga("GP", 1) + Gga("GP", 2) + Gga("GP", 3) + gnOnly,
         {},
         "ostrel-convert: a.log: the track has 3 positions, but the log has 144 GGA/RMC "
         "sentences of talker GN: --talker GN reads them\n"},
        {Gga("GP", 1) + Gga("GN", 2), {}, ""},
        {Gga("GP", 1) + Gga("GP", 2) + Gga("GN", 2),
         {"--talker", "GN"},
         "ostrel-convert: a.log: the track has 1 position, but the log has 2 GGA/RMC "
         "sentences of talker GP: --talker GP reads them\n"},
        {Gga("GP", 1) + gnOnly, {"--quiet"}, ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteBytes(dir.File("a.log"), c.log);
        std::vector<std::string> args = c.args;
        args.push_back("a.log");
        const Outcome run = RunConvert(dir, args);
        // A log without any position is still a successful conversion: the message is a remark,
        // and the exit code stays 0.
        EXPECT_EQ(run.exitCode, 0) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        // The document without a track is the one the dialog writes.
        if (c.err.find("no position found") != std::string::npos) {
            // Chosen by the expected message, so the quiet cases, whose err is empty or only "All
            // done!", skip this check.
            EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), ExpectedDocument("a.log", {}));
        }
    }
}

}  // namespace
