#pragma once
// The real ostrel-convert binary, run as a user runs it.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace testing_support {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The notes of `err` without those that every track has: its receiver's data ("LOG: the fixes
// carry ...") and its statistics ("LOG: the track: ..."), for the tests of other notes.
std::string WithoutTrackNotes(const std::string& err);
// Without the statistics' note alone.
std::string WithoutStatisticsNote(const std::string& err);

// Where the program's standard streams come from and go to. By default standard input is
// /dev/null and standard output and error are captured.
struct Streams {
    static Streams Piped(std::string bytes) {
        Streams s;
        s.piped = std::move(bytes);
        return s;
    }
    // A pipe that is non-blocking, as some parents hand their children standard input.
    static Streams PipedNonBlocking(std::string bytes) {
        Streams s = Piped(std::move(bytes));
        s.nonBlocking = true;
        return s;
    }
    static Streams InputFrom(std::string file) {
        Streams s;
        s.inputFile = std::move(file);
        return s;
    }
    static Streams OutputAppendedTo(std::string file) {
        Streams s;
        s.appendOutputTo = std::move(file);
        return s;
    }
    static Streams OutputToAPipe() {
        Streams s;
        s.outputPiped = true;
        return s;
    }
    static Streams OutputClosed() {
        Streams s;
        s.outputClosed = true;
        return s;
    }
    static Streams OutputToAPipeWithoutReader() {
        Streams s;
        s.outputPipeClosed = true;
        return s;
    }
    // The program under limits that a shell sets: "ulimit -n 64".
    static Streams Limited(std::string limits) {
        Streams s;
        s.shellLimits = std::move(limits);
        return s;
    }

    std::optional<std::string> piped;  // written into a pipe that is standard input
    std::string inputFile;             // or this file, opened for reading, is standard input
    std::string appendOutputTo;        // standard output appended to this file, not captured
    bool outputPipeClosed = false;     // or standard output is a pipe whose reader has gone
    bool nonBlocking = false;          // the piped standard input is non-blocking
    bool outputClosed = false;         // or the program starts without standard output
    bool outputPiped = false;          // or standard output is a pipe, read into `out`
    std::string shellLimits;           // run through /bin/sh after these commands
};

// Runs ostrel-convert with `args` in `workDir`.
Outcome RunConvert(const TempDir& workDir, const std::vector<std::string>& args,
                   const Streams& streams = {});

struct TerminalRun {
    int exitCode = -1;
    std::string terminal;  // everything written to standard error
};

// Runs ostrel-convert with its standard error on a pseudo-terminal 100 columns wide, its
// standard input and output on /dev/null.
TerminalRun RunConvertOnTerminal(const TempDir& dir, const std::vector<std::string>& args);

}  // namespace testing_support
