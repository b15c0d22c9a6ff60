// ostrel-convert with standard input as the log and standard output as the document.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

const std::string kLog = "$GPRMC,123520,A,130.500,N,145.300,E,022.4,084.4,230394,,*6A\n";
const ExpectedPosition kPosition{"1.75500000000", "1.50833333333", "0"};
constexpr const char* kBusy =
    "The process cannot access the file because it is being used by another process.\n";

TEST(CommandLineStreamsTest, StandardInputGoesToStandardOutput) {
    TempDir dir;
    const Outcome run = RunConvert(dir, {"-"}, Streams::Piped(kLog));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ExpectedDocument("(standard input)", {kPosition}));

    // Redirected from a file, it is read from where the file stands, to its end.
    WriteBytes(dir.File("a.log"), kLog);
    const Outcome file = RunConvert(dir, {"-o", "out.kml", "-"}, Streams::InputFrom("a.log"));
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(ReadBytes(dir.File("out.kml")), ExpectedDocument("(standard input)", {kPosition}));
}

TEST(CommandLineStreamsTest, ALongPipeIsReadToItsEnd) {
    TempDir dir;
    std::string log;
    // Several times the read's first buffer, and the document several blocks of the writes.
    while (log.size() < 600 * 1024) {
        log += kLog;
    }
    WriteBytes(dir.File("a.log"), log);
    ASSERT_EQ(RunConvert(dir, {"a.log"}).exitCode, 0);
    std::string expected = ReadBytes(dir.File("a.log.kml"));
    const std::string named = "Source file : a.log";
    expected.replace(expected.find(named), named.size(), "Source file : (standard input)");

    // To a pipe, the document goes out in blocks and arrives whole.
    const Outcome toPipe = RunConvert(dir, {"-o", "-", "a.log"}, Streams::OutputToAPipe());
    EXPECT_EQ(toPipe.exitCode, 0);
    EXPECT_EQ(toPipe.out, ReadBytes(dir.File("a.log.kml")));

    // Also from a pipe that its parent made non-blocking: a read with no data yet waits.
    for (const Streams& streams : {Streams::Piped(log), Streams::PipedNonBlocking(log)}) {
        const Outcome run = RunConvert(dir, {"-", "-o", "-"}, streams);
        EXPECT_EQ(run.exitCode, 0) << streams.nonBlocking;
        EXPECT_EQ(run.err, "") << streams.nonBlocking;
        EXPECT_EQ(run.out, expected) << streams.nonBlocking;
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// A stream is read in blocks, not held whole: one of more bytes than the program may take of
// memory converts, with the documents of a whole log's.
TEST(CommandLineStreamsTest, AStreamTakesTheMemoryOfItsFixesNotOfItsBytes) {
    TempDir dir;
    std::string log(160 << 20, '\0');
    log += "\n";
    for (int i = 0; i < 100; ++i) {
        log += kLog;
    }
    WriteBytes(dir.File("a.log"), log.substr(160 << 20));
    for (const char* document : {"-v", "--time", "--gpx"}) {
        Streams limited = Streams::Piped(log);
        limited.shellLimits = "ulimit -v 100000";
        const Outcome run = RunConvert(dir, {"-q", document, "-", "-o", "-"}, limited);
        EXPECT_EQ(run.exitCode, 0) << document << run.err;
        const Outcome file = RunConvert(dir, {"-q", document, "a.log", "-o", "-"});
        std::string expected = file.out;
        for (std::size_t at; (at = expected.find("a.log")) != std::string::npos;) {
            expected.replace(at, 5, "(standard input)");
        }
        EXPECT_EQ(run.out, expected) << document;
    }
}
#endif

TEST(CommandLineStreamsTest, DocumentToStandardOutputAndNothingElse) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    const Outcome run = RunConvert(dir, {"-v", "-o", "-", "a.log"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, ExpectedDocument("a.log", {kPosition}));
    EXPECT_EQ(run.err, "ostrel-convert: a.log: All done!\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.log.kml")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("-")));

    // The empty-track line goes to standard error too.
    const Outcome empty = RunConvert(dir, {"-o", "-", "-"}, Streams::Piped(""));
    EXPECT_EQ(empty.out, ExpectedDocument("(standard input)", {}));
    EXPECT_EQ(empty.err,
              "ostrel-convert: (standard input): no position found; the document has no track\n");
}

TEST(CommandLineStreamsTest, AStreamOnTheLogItselfNeverOverwritesIt) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    // Standard input is the log, and the document is to replace it: the dialog's own words
    // for a KML file that is the log.
    const std::string sameFile = ": Output file same as input file!\nostrel-convert: ";
    const std::string otherName = ": Please select a different output filename.\n";
    const Outcome in = RunConvert(dir, {"-o", "a.log", "-"}, Streams::InputFrom("a.log"));
    EXPECT_EQ(in.exitCode, 1);
    EXPECT_EQ(in.err,
              "ostrel-convert: (standard input)" + sameFile + "(standard input)" + otherName);
    EXPECT_EQ(ReadBytes(dir.File("a.log")), kLog);

    // Standard output is appended to the log that is converted, named or standard input.
    for (const std::string log : {"a.log", "-"}) {
        Streams streams = Streams::OutputAppendedTo("a.log");
        if (log == "-") {
            streams.inputFile = "a.log";
        }
        const Outcome out = RunConvert(dir, {"-o", "-", log}, streams);
        const std::string name = log == "-" ? "(standard input)" : log;
        EXPECT_EQ(out.exitCode, 1) << log;
        EXPECT_EQ(out.err, "ostrel-convert: " + name + sameFile + name + otherName) << log;
        EXPECT_EQ(ReadBytes(dir.File("a.log")), kLog) << log;
    }
}

// A program started without standard output holds the closed descriptor on the null device:
// the document for standard output is refused, and no file that the program opens becomes
// standard output, not even the log read from standard input.
TEST(CommandLineStreamsTest, AClosedStandardOutputIsRefusedAndNeverTheLog) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    constexpr const char* kInvalid = "ostrel-convert: (standard output): The handle is invalid.\n";
    for (const std::string log : {"a.log", "-"}) {
        Streams streams = Streams::OutputClosed();
        if (log == "-") {
            streams.inputFile = "a.log";
        }
        const Outcome run = RunConvert(dir, {"-o", "-", log}, streams);
        EXPECT_EQ(run.exitCode, 1) << log;
        EXPECT_EQ(run.err, kInvalid) << log;
        EXPECT_EQ(ReadBytes(dir.File("a.log")), kLog) << log;
    }
    // A document of its own is written as ever.
    const Outcome named = RunConvert(dir, {"a.log"}, Streams::OutputClosed());
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), ExpectedDocument("a.log", {kPosition}));
}

// What cannot be made of the document's file is said of that file, not of the log.
TEST(CommandLineStreamsTest, AKmlFileThatCannotBeMadeIsNamed) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kLog);
    std::filesystem::create_directory(dir.File("folder"));
    const Outcome missing = RunConvert(dir, {"-o", "no/such.kml", "a.log"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "ostrel-convert: no/such.kml: The system cannot find the path specified.\n");
    const Outcome folder = RunConvert(dir, {"-o", "folder", "a.log"});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err, "ostrel-convert: folder: Access is denied.\n");
    // A folder given as the log is named as one, not by the system's word for a refused open.
    const Outcome log = RunConvert(dir, {"folder"});
    EXPECT_EQ(log.exitCode, 1);
    EXPECT_EQ(log.err, "ostrel-convert: folder: is a folder, not a log\n");
}

TEST(CommandLineStreamsTest, StandardInputOnlyOnce) {
    TempDir dir;
    const Outcome run = RunConvert(dir, {"-", "-"}, Streams::Piped(kLog));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "ostrel-convert: standard input ('-') can be read only once\n"
              "Try 'ostrel-convert --help'.\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace
