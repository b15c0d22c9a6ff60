// ostrel-convert's progress line, with standard error on a pseudo-terminal as in a shell.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/ConvertProcess.h"
#include "tests/support/TestFiles.h"

using testing_support::RunConvertOnTerminal;
using testing_support::TempDir;
using testing_support::TerminalRun;
using testing_support::WriteBytes;

namespace {

constexpr const char* kErase = "\r\033[K";

std::string LogOfMegabytes(int megabytes) {
    const std::string line = "$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    std::string log;
    while (log.size() < static_cast<std::size_t>(megabytes) << 20) {
        log += line;
    }
    return log;
}

TEST(CommandLineProgressTest, ABatchShowsOneLineInPlaceAndErasesIt) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), LogOfMegabytes(3));
    WriteBytes(dir.File("b.log"), LogOfMegabytes(3));
    const TerminalRun run = RunConvertOnTerminal(dir, {"a.log", "b.log"});
    EXPECT_EQ(run.exitCode, 0);
    // The first line shows at once, for the first log, from its start.
    EXPECT_TRUE(run.terminal.starts_with("\rostrel-convert: a.log: 0% (0 of ")) << run.terminal;
    EXPECT_NE(run.terminal.find(" bytes)\033[K"), std::string::npos);
    // It never ends a line: nothing is left on the terminal but what the erase leaves.
    EXPECT_EQ(run.terminal.find('\n'), std::string::npos);
    EXPECT_TRUE(run.terminal.ends_with(kErase)) << run.terminal;
}

// A zig-zag of `fixes` fixes, every one of them farther than a metre from the line through its
// neighbours: the simplification keeps them all, and measures each many times.
std::string ZigZagLog(int fixes) {
    std::string log;
    char line[96];
    for (int i = 0; i < fixes; ++i) {
        std::snprintf(line, sizeof line,
                      "$GPGGA,%02d%02d%02d,4807.%03d,N,011%07.4f,E,1,08,0.9,545.4,M,46.9,M,,"
                      "*47\r\n",
                      i / 3600, i / 60 % 60, i % 60, i % 2 == 0 ? 0 : 100, 31 + i * 0.0001);
        log += line;
    }
    return log;
}

TEST(CommandLineProgressTest, TheSimplificationHasALineOfItsOwn) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), LogOfMegabytes(1));
    WriteBytes(dir.File("b.log"), ZigZagLog(20'000));
    for (const char* shape : {"--simplify=1m", "--max-points=15000"}) {
        SCOPED_TRACE(shape);
        const TerminalRun run = RunConvertOnTerminal(dir, {shape, "a.log", "b.log"});
        EXPECT_EQ(run.exitCode, 0);
        const std::size_t at =
            run.terminal.find("\rostrel-convert: b.log: simplifying the track, ");
        ASSERT_NE(at, std::string::npos) << run.terminal;
        EXPECT_LT(run.terminal.find("\rostrel-convert: b.log: 0% (0 of "), at);
        // Erased before the note that tells what it kept.
        const std::string note = std::string(kErase) + "ostrel-convert: b.log: the simplified";
        EXPECT_GT(run.terminal.find(note), at) << run.terminal;
    }
}

TEST(CommandLineProgressTest, AMessageErasesTheLineFirst) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), LogOfMegabytes(1));
    const TerminalRun run = RunConvertOnTerminal(dir, {"a.log", "missing.log"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string message =
        "ostrel-convert: missing.log: The system cannot find the file specified.\r\n";
    const std::size_t at = run.terminal.find(message);
    ASSERT_NE(at, std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.substr(at - 4, 4), kErase);
    EXPECT_TRUE(run.terminal.ends_with(message) || run.terminal.ends_with(kErase));
}

TEST(CommandLineProgressTest, QuietOrAShortSingleLogShowsNone) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), LogOfMegabytes(1));
    WriteBytes(dir.File("b.log"), LogOfMegabytes(1));
    EXPECT_EQ(RunConvertOnTerminal(dir, {"--quiet", "a.log", "b.log"}).terminal, "");
    EXPECT_EQ(RunConvertOnTerminal(dir, {"a.log"}).terminal, "");
}

}  // namespace
