// Share modes between processes: a file that one of our processes holds is refused to another
// before anything is emptied, whichever of the two is the dialog's Convert command (this test
// process) or ostrel-convert; and of two ostrel-convert runs on one KML file at the same time,
// one writes its document and the other is refused and says so.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/FileApi.h"
#include "tests/support/Conversion.h"
#include "tests/support/ConvertProcess.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/HeldDialog.h"
#include "tests/support/PipeLog.h"
#include "tests/support/TestFiles.h"

using testing_support::ConvertCommand;
using testing_support::ExpectedDocument;
using testing_support::ExpectedPosition;
using testing_support::Outcome;
using testing_support::PipeLog;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::SystemText;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const std::string kGga = "$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\n";
const ExpectedPosition kPosition{"1.75500000000", "1.50833333333", "545.4"};

std::string SharingViolation() {
    std::string text = SystemText(ERROR_SHARING_VIOLATION);
    text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
}

// The sharing violation, said of `file`.
std::string Refusal(const std::string& file) {
    return "ostrel-convert: " + file + ": " + SharingViolation() + "\n";
}

TEST(ShareModeProcessesTest, AFileHeldByOneProcessIsRefusedToAnotherAndStaysWhole) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kGga);
    const std::string old = "an old document";
    const struct {
        const char* what;
        bool holdsTheKml;  // else the log
        DWORD access;
        DWORD share;
        bool refused;
    } cases[] = {
        {"a KML file being written", true, GENERIC_WRITE, 0, true},
        {"a KML file open in a viewer that shares reading", true, GENERIC_READ, FILE_SHARE_READ,
         true},
        {"a log being written", false, GENERIC_WRITE, 0, true},
        {"a log being read by another conversion", false, GENERIC_READ, FILE_SHARE_READ, false},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.File("a.log.kml"), old);
        const std::string held = dir.File(c.holdsTheKml ? "a.log.kml" : "a.log");
        const HANDLE h = CreateFileA(held.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.what;
        const Outcome run = RunConvert(dir, {"a.log"});
        CloseHandle(h);
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 1) << c.what;
            EXPECT_EQ(run.err, Refusal(c.holdsTheKml ? "a.log.kml" : "a.log")) << c.what;
            EXPECT_EQ(ReadBytes(dir.File(c.holdsTheKml ? "a.log.kml" : "a.log")),
                      c.holdsTheKml ? old : kGga)
                << c.what;
        } else {
            EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
            EXPECT_EQ(ReadBytes(dir.File("a.log.kml")), ExpectedDocument("a.log", {kPosition}))
                << c.what;
        }
    }
}

TEST(ShareModeProcessesTest, TheDialogAndARunningOstrelConvertRefuseEachOthersKmlFile) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), kGga);
    const std::string kml = dir.File("same.kml");

    // ostrel-convert writes the KML file: the dialog's Convert command is refused.
    {
        PipeLog log(dir.File("held.log"));
        auto run = std::async(std::launch::async, [&] {
            return RunConvert(dir, {"-o", "same.kml", "held.log"});
        });
        log.WaitUntilHeld(kml);
        EXPECT_EQ(ConvertCommand(dir.File("a.log"), kml),
                  std::vector<std::string>{SystemText(ERROR_SHARING_VIOLATION)});
        log.Finish(kGga);
        const Outcome ran = run.get();
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        EXPECT_EQ(ReadBytes(kml), ExpectedDocument("held.log", {kPosition}));
    }

    // The dialog writes it: ostrel-convert is refused. (The window reads no pipe, so its run
    // is held from within.)
    {
        Outcome refused;
        testing_support::CHeldDlg dlg([&] {
            refused = RunConvert(dir, {"-o", "same.kml", "a.log"});
        });
        const std::vector<std::string> boxes = ConvertCommand(dlg, dir.File("a.log"), kml);
        EXPECT_EQ(boxes, std::vector<std::string>{"All done!"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, Refusal("same.kml"));
        EXPECT_EQ(ReadBytes(kml), ExpectedDocument(dir.File("a.log"), {kPosition}));
    }
}

TEST(ShareModeProcessesTest, OfTwoRunsOnOneKmlFileOneWritesAndTheOtherSaysItWasRefused) {
    TempDir shared;
    TempDir first;
    TempDir second;
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += kGga;
    }
    WriteBytes(first.File("a.log"), big);
    WriteBytes(second.File("b.log"), kGga);
    const std::string kml = shared.File("same.kml");
    const std::string old = ExpectedDocument("old.log", {});
    RunConvert(first, {"-o", "whole.kml", "a.log"});
    const std::string firstDocument = ReadBytes(first.File("whole.kml"));
    const std::string secondDocument = ExpectedDocument("b.log", {kPosition});
    int refusals = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        WriteBytes(kml, old);
        auto a = std::async(std::launch::async, [&] {
            return RunConvert(first, {"-o", kml, "a.log"});
        });
        auto b = std::async(std::launch::async, [&] {
            return RunConvert(second, {"-o", kml, "b.log"});
        });
        const Outcome ranA = a.get();
        const Outcome ranB = b.get();
        for (const Outcome& run : {ranA, ranB}) {
            EXPECT_TRUE((run.exitCode == 0 && run.err.empty()) ||
                        (run.exitCode == 1 && run.err == Refusal(kml)))
                << attempt << ": " << run.exitCode << " " << run.err;
            refusals += run.exitCode == 1 ? 1 : 0;
        }
        // The document of the run that wrote last, or the old one where both were refused:
        // never a mixture.
        const std::string document = ReadBytes(kml);
        EXPECT_TRUE(document == firstDocument || document == secondDocument || document == old)
            << attempt << ": " << document.size() << " bytes, not " << firstDocument.size()
            << " or " << secondDocument.size() << "; " << ranA.exitCode << " " << ranB.exitCode;
    }
    RecordProperty("refusals", refusals);
}

}  // namespace
