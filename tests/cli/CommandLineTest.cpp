// The real ostrel-convert binary, run on fixture logs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/TestFiles.h"

using testing_support::ExpectedDocument;
using testing_support::ExpectedPosition;
using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::Streams;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// RMC coordinates are degrees and minutes run together: 130.500 is 1 degree 30.5 minutes north,
// 145.300 is 1 degree 45.3 minutes east.
const std::string kLog = "$GPRMC,123520,A,130.500,N,145.300,E,022.4,084.4,230394,,*6A\n";
// Longitude comes first, as in KML, although the sentence gives latitude first: 1 + 45.3/60 =
// 1.755 and 1 + 30.5/60 = 1.50833333333. The height is "0" because RMC has no altitude.
const ExpectedPosition kPosition{"1.75500000000", "1.50833333333", "0"};

TEST(CommandLineTest, ConvertsOneLogBesideItQuietly) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "logs");
    // The log lies in a subfolder so that a document written beside the log can be told from one
    // written into the folder of the run.
    WriteBytes(dir.File("logs/drive.log"), kLog);
    const Outcome run = RunConvert(dir, {"logs/drive.log"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // The document names the log exactly as it was given.
    EXPECT_EQ(ReadBytes(dir.File("logs/drive.log.kml")),
              ExpectedDocument("logs/drive.log", {kPosition}));
}

// Values that fit their field are adjusted, not refused: range 0005 becomes 10, tilt 05 loses its
// zero, heading 400 becomes 359. A heading of 1000 is too long and is a usage error, as
// UsageErrorsExitWithTwoAndConvertNothing checks.
TEST(CommandLineTest, OptionsSetTheViewAsTheFieldsWouldHoldIt) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    const Outcome run = RunConvert(
        dir, {"--range", "0005", "--tilt", "05", "--heading=400", "-v", "-o", "out.kml", "a.log"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "ostrel-convert: a.log: All done!\n");
    EXPECT_EQ(ReadBytes(dir.File("out.kml")),
              ExpectedDocument("a.log", {kPosition}, {"10", "5", "359"}));
    // A name given with -o replaces the default name; there must be no second document beside the
    // log.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.log.kml")));
}

// GNU's forms, read alike on every system.
TEST(CommandLineTest, OptionsInEachOfTheirForms) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    WriteBytes(dir.File("-d.log"), kLog);
    // In "-qvoout.kml" the letters q and v are followed by o, which takes the rest of the argument
    // as its value; in "-vo" nothing is left, so the next argument is the value. "--out" and
    // "--verb" are shortened names that fit one option only. After "--", "-d.log" is a log. In the
    // first case -v comes after -q and wins, since "All done!" is expected.
    const struct {
        std::vector<std::string> args;
        // The name that both the message and the document must use for the log. For "-" it is a
        // fixed phrase, as there is no file name.
        std::string log;
    } cases[] = {
        {{"-qvoout.kml", "a.log"}, "a.log"},
        {{"a.log", "--out", "out.kml", "--verb"}, "a.log"},
        {{"-vo", "out.kml", "--tilt=-0", "a.log"}, "a.log"},
        {{"--output=out.kml", "-v", "--", "-d.log"}, "-d.log"},
        {{"-v", "--output", "out.kml", "-"}, "(standard input)"},
    };
    for (const auto& c : cases) {
        // The cases share one output name, so the document of the case before must go, or a run
        // that wrote nothing could pass on the old one.
        std::filesystem::remove(dir.File("out.kml"));
        // Each run gets the same log text on standard input, though only the last case asks for it
        // with "-".
        const Outcome run = RunConvert(dir, c.args, Streams::Piped(kLog));
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(run.err, "ostrel-convert: " + c.log + ": All done!\n") << c.args[0];
        EXPECT_EQ(ReadBytes(dir.File("out.kml")), ExpectedDocument(c.log, {kPosition}))
            << c.args[0];
    }
}

TEST(CommandLineTest, SeveralLogsOneFailingStillConvertsTheOthers) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    WriteBytes(dir.File("c.log"), "nothing to see\n");
    const Outcome run = RunConvert(dir, {"a.log", "missing.log", "c.log"});
    // The 1 comes from missing.log alone. A log without positions, like c.log, is no failure and
    // still gets its document.
    EXPECT_EQ(run.exitCode, 1);
    // Messages follow the order of the arguments, and a.log, which succeeds, adds none. The
    // missing file is reported in the wording Windows uses, on this system too.
    EXPECT_EQ(run.err,
              "ostrel-convert: missing.log: The system cannot find the file specified.\n"
              "ostrel-convert: c.log: no position found; the document has no track\n");
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), ExpectedDocument("a.log", {kPosition}));
    EXPECT_EQ(ReadBytes(dir.File("c.log.kml")), ExpectedDocument("c.log", {}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.log.kml")));
}

// No run writes a file that it reads or writes already, however the two are named and whether
// the file is there yet or not: a usage error names both, and nothing is written.
TEST(CommandLineTest, NoRunWritesOverAFileOfItsOwn) {
    TempDir dir;
    WriteBytes(dir.File("v.log"), kLog);
    // Holds log text because it plays two parts: a log in its own right and the default document
    // name of v.log. The same text lets the checks below notice if a document was written over it.
    WriteBytes(dir.File("v.log.kml"), kLog);
    WriteBytes(dir.File("a.log"), kLog);
    const std::string usage = "\nTry 'ostrel-convert --help'.\n";
    const struct {
        std::vector<std::string> args;
        // Only the middle of the message; the program's name, the advice and the usage line are
        // added at the comparison. Paths appear as typed, and a document's name is built from the
        // log's typed form, so "./a.log" leads to "./a.log.kml".
        std::string error;
    } cases[] = {
        {{"v.log", "v.log.kml"}, "the document 'v.log.kml' of 'v.log' is the log 'v.log.kml'"},
        {{"./v.log.kml", "v.log"}, "the document 'v.log.kml' of 'v.log' is the log './v.log.kml'"},
        // The batch would read the document of its first log as its second.
        {{"a.log", "a.log.kml"}, "the document 'a.log.kml' of 'a.log' is the log 'a.log.kml'"},
        {{"a.log", "./a.log"},
         "the document './a.log.kml' of './a.log' is the document 'a.log.kml' of 'a.log'"},
        {{"-o", "./a.log", "a.log"}, "the document './a.log' is the log 'a.log'"},
        {{"-o", "sub/../a.log", "a.log"}, "the document 'sub/../a.log' is the log 'a.log'"},
    };
    // Must exist before the runs: the system resolves "sub/../a.log" by going through sub, so
    // without the folder the path would not lead to a.log.
    std::filesystem::create_directory(dir.File("sub"));
    for (const auto& c : cases) {
        const Outcome run = RunConvert(dir, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[0];
        EXPECT_EQ(run.err,
                  "ostrel-convert: " + c.error + ": give each file a name of its own" + usage)
            << c.args[0];
        EXPECT_EQ(ReadBytes(dir.File("v.log.kml")), kLog);
        EXPECT_EQ(ReadBytes(dir.File("a.log")), kLog);
        EXPECT_FALSE(std::filesystem::exists(dir.File("a.log.kml")));
        // This would be the document of v.log.kml when that is given as a log. Together with the
        // checks above it shows that clashes are found before the first log is converted, not when
        // the run reaches them.
        EXPECT_FALSE(std::filesystem::exists(dir.File("v.log.kml.kml")));
    }
}

// A file of /proc says it is empty and holds data all the same: it is read to its end. This
// process's environment, which the program inherits, puts a position into the program's own.
TEST(CommandLineTest, AFileThatSaysItIsEmptyIsReadToItsEnd) {
    TempDir dir;
    const std::string gga = "$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47";
    // The environment holds NAME=value entries, each ended by a NUL. The newline in front puts the
    // sentence on a line of its own instead of after "OSTREL_TEST_LOG=", and the one behind keeps
    // the NUL off it. It has to be set before the run, because a program gets its environment when
    // it starts.
    testing_support::SetEnvironment("OSTREL_TEST_LOG", ("\n" + gga + "\n").c_str());
    // -o is needed here, since the default name would lie inside /proc, where no file can be
    // created.
    const Outcome run = RunConvert(dir, {"-o", "out.kml", "/proc/self/environ"});
    // Removed again so that programs started by later tests do not inherit it.
    unsetenv("OSTREL_TEST_LOG");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(
        ReadBytes(dir.File("out.kml")),
        ExpectedDocument("/proc/self/environ", {{"1.75500000000", "1.50833333333", "545.4"}}));
}

TEST(CommandLineTest, MessagesNameTheLogWithOneLogToo) {
    TempDir dir;
    const Outcome run = RunConvert(dir, {"missing.log"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ostrel-convert: missing.log: The system cannot find the file specified.\n");
}

TEST(CommandLineTest, ChecksOfTheCommandFailTheRun) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    // Both names are spelled alike here, which gives two message lines and exit code 1. The same
    // clash under another spelling, "-o ./a.log", is the usage error with exit code 2 in
    // NoRunWritesOverAFileOfItsOwn.
    const Outcome same = RunConvert(dir, {"-o", "a.log", "a.log"});
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_EQ(same.err,
              "ostrel-convert: a.log: Output file same as input file!\n"
              "ostrel-convert: a.log: Please select a different output filename.\n");
    // The log must come through unchanged: opening the output before comparing the names would
    // have emptied it.
    EXPECT_EQ(ReadBytes(dir.File("a.log")), kLog);
}

TEST(CommandLineTest, UsageErrorsExitWithTwoAndConvertNothing) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    // The kinds of mistake are: no log at all, unknown options, one -o for two logs, values too
    // long for their field or not a number, a missing value and an empty output name. Only what
    // the errors share is checked here; the exact texts are in UsageErrorsNameTheWrongArgument.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--bogus", "a.log"},
        {"-x", "a.log"},
        {"-o", "x.kml", "a.log", "a.log"},
        {"--tilt", "100", "a.log"},  // more than the tilt field holds
        {"--tilt", "-10", "a.log"},
        {"--heading", "1000", "a.log"},
        {"--range", "12345678", "a.log"},
        {"--range", "7x", "a.log"},
        {"--range", "", "a.log"},
        {"--range", "-", "a.log"},
        {"a.log", "--heading"},
        {"-o", "", "a.log"},
    };
    for (const auto& args : cases) {
        const Outcome run = RunConvert(dir, args);
        // The first case has no arguments, so args[0] may be read only after this check.
        const std::string shown = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(run.exitCode, 2) << shown;
        EXPECT_TRUE(run.err.starts_with("ostrel-convert: ")) << shown << ": " << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << shown;
        EXPECT_FALSE(std::filesystem::exists(dir.File("a.log.kml"))) << shown;
        // x.kml is what the case with two logs would have written; the other cases would have left
        // a.log.kml.
        EXPECT_FALSE(std::filesystem::exists(dir.File("x.kml"))) << shown;
    }
}

// The message names the argument that is wrong, as the user typed it.
TEST(CommandLineTest, UsageErrorsNameTheWrongArgument) {
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        // In a group of letters only the wrong one is named: "-xq" and "-qx" both blame '-x'. A
        // shortened name is repeated as typed, '--verb' and not '--verbose'. "--ver" fits three
        // options and is refused with all of them listed, while "--verb" fits one and fails only
        // for its value.
        std::string error;
    } cases[] = {
        {{"-xq", "a.log"}, "unknown option '-x'"},
        {{"--verbose", "-qx", "a.log"}, "unknown option '-x'"},
        {{"-v", "-dash.log"},
         "unknown option '-d' (a log named -dash.log is given as ./-dash.log or after --)"},
        {{"--ver", "a.log"},
         "option '--ver' is ambiguous: --verify-checksums, --verbose, --version"},
        {{"--bogus=1", "a.log"}, "unknown option '--bogus'"},
        {{"a.log", "--tilt"}, "option '--tilt' needs a value"},
        {{"a.log", "-o"}, "option '-o' needs a value"},
        {{"-o", "", "a.log"}, "--output needs the name of a KML file"},
        {{"-qo"}, "option '-o' needs a value"},
        {{"--quiet=1", "a.log"}, "option '--quiet' takes no value"},
        {{"--verb=1", "a.log"}, "option '--verb' takes no value"},
        {{"--require-fix=", "a.log"}, "option '--require-fix' takes no value"},
        {{"--help=x"}, "option '--help' takes no value"},
        // "--" would read as the end of the options; a letter beyond ASCII is one letter.
        {{"-q-", "a.log"}, "unknown option '-' in '-q-'"},
        {{"-\u00e9", "a.log"}, "unknown option '-\u00e9'"},
        {{"-q\u00e9v", "a.log"}, "unknown option '-\u00e9'"},
    };
    for (const auto& c : cases) {
        // Only the message is compared; the exit code of such errors is covered by the test
        // before.
        EXPECT_EQ(RunConvert(dir, c.args).err,
                  "ostrel-convert: " + c.error + "\nTry 'ostrel-convert --help'.\n")
            << c.args[0];
    }
}

TEST(CommandLineTest, HelpAndVersion) {
    TempDir dir;
    // No log is given, which would be a usage error without --version or -h. Both answer on
    // standard output and exit with 0.
    const Outcome version = RunConvert(dir, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ostrel-convert 1.0.0.1\n");
    const Outcome help = RunConvert(dir, {"-h"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: ostrel-convert [OPTIONS] LOG...\n"));
    EXPECT_NE(help.out.find("--heading DEGREES"), std::string::npos);
}

}  // namespace
