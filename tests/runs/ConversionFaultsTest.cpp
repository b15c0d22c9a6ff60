// The conversion run when the system fails it: one report, result -1, nothing lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialog/Ostreldlg.h"
#include "platform/desktop/headless/HeadlessDesktop.h"
#include "tests/support/TestFiles.h"

using testing_support::CreateKml;
using testing_support::OpenLog;
using testing_support::ReadBytes;
using testing_support::SystemText;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Each sentence is 64 bytes with its line end, 128 in all; the 4 GiB test relies on this being a
// log that converts.
const std::string kTrack =
    "$GPGGA,123519,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPGGA,123520,130.600,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// The boxes are a copy, so they outlast the next clearing of the desktop's list.
struct Run {
    int result = 0;
    std::vector<desktop::MessageBoxRequest> boxes;
};

// Runs one conversion on a fresh dialog. The desktop's list of boxes is shared by the tests, so it
// is cleared first. The handles stay the caller's to close.
Run Convert(HANDLE in, HANDLE out) {
    desktop::Headless().ClearMessageBoxes();
    CConvertDlg dlg;
    Run run;
    run.result = dlg.ConvertToKml(in, out);
    run.boxes = desktop::Headless().MessageBoxes();
    return run;
}

// The ASSERT guards boxes[0] and leaves only this helper, so the calling test still goes on to
// close its handles.
void ExpectOneErrorBox(const Run& run, const std::string& text) {
    EXPECT_EQ(run.result, -1);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, text);
    EXPECT_EQ(run.boxes[0].caption, "Error");
    EXPECT_EQ(run.boxes[0].type, MB_OK | MB_ICONINFORMATION);
}

#if !defined(_WIN32)  // /dev/full, a disk that is always full, is Linux's
TEST(ConversionFaultsTest, AFullDiskIsReportedOnceAndFailsTheRun) {
    TempDir dir;
    std::string log;
    // 2000 positions make a long document, and however many writes fail on the way, one box is all
    // that may show.
    for (int i = 0; i < 1000; ++i) {
        log += kTrack;
    }
    WriteBytes(dir.File("track.log"), log);
    const HANDLE in = OpenLog(dir.File("track.log"));
    const HANDLE out = CreateKml("/dev/full");
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    ExpectOneErrorBox(Convert(in, out), SystemText(ERROR_DISK_FULL));
    CloseHandle(in);
    CloseHandle(out);
}
#endif

// Windows gives a folder the size 0, so its run reads nothing and cannot fail there.
#if !defined(_WIN32)
TEST(ConversionFaultsTest, ALogThatCannotBeReadLeavesTheKmlEmpty) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder.log");
    // Some file systems give an empty folder the size 0, and a log of size 0 converts without an
    // error. The file inside avoids that.
    WriteBytes(dir.File("folder.log/inside"), "x");
    // Only a directory handle of backup semantics can reach the run; its read fails.
    const HANDLE in = OpenLog(dir.File("folder.log"), FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    const HANDLE out = CreateKml(dir.File("out.kml"));
    ExpectOneErrorBox(Convert(in, out), SystemText(ERROR_INVALID_FUNCTION));
    CloseHandle(in);
    CloseHandle(out);
    // Not even the header may be in the file: the read has to fail before any output is written.
    EXPECT_EQ(ReadBytes(dir.File("out.kml")), "");
}
#endif

TEST(ConversionFaultsTest, AFailedSizeQueryWritesNothing) {
    TempDir dir;
    const HANDLE out = CreateKml(dir.File("out.kml"));
    // The invalid handle stands for the log, so the run fails at its first question about it,
    // while the output handle is good and must stay unused.
    ExpectOneErrorBox(Convert(INVALID_HANDLE_VALUE, out), SystemText(ERROR_INVALID_HANDLE));
    CloseHandle(out);
    EXPECT_EQ(ReadBytes(dir.File("out.kml")), "");
}

TEST(ConversionFaultsTest, ACodeWithoutATextIsStillShown) {
    CConvertDlg dlg;
    desktop::Headless().ClearMessageBoxes();
    // Set directly before the report, since other calls may replace the thread's last error. The
    // text shows the code in decimal: 0x2badf00d is 732819469.
    SetLastError(0x2badf00d);
    dlg.ReportLastError();
    const auto& boxes = desktop::Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "System error 732819469, for which the system has no text.\r\n");
    EXPECT_EQ(boxes[0].caption, "Error");
}

TEST(ConversionFaultsTest, ALogOf4GiBIsRefusedNotConvertedInPart) {
    TempDir dir;
    const std::string big = dir.File("big.log");
    WriteBytes(big, kTrack);
    // The lower 32 bits of this size are 128, exactly the two sentences at the front. A run that
    // looked at those bits alone would convert them and report success.
    std::filesystem::resize_file(big, (std::uintmax_t{1} << 32) + kTrack.size());
    const HANDLE in = OpenLog(big);
    const HANDLE out = CreateKml(dir.File("out.kml"));
    ExpectOneErrorBox(Convert(in, out), SystemText(ERROR_FILE_OVER_4_GB));
    CloseHandle(in);
    CloseHandle(out);
    EXPECT_EQ(ReadBytes(dir.File("out.kml")), "");
}

#if !defined(_WIN32)
TEST(ConversionFaultsTest, EachRunStartsAfresh) {
    TempDir dir;
    WriteBytes(dir.File("track.log"), kTrack);
    CConvertDlg dlg;
    desktop::Headless().ClearMessageBoxes();
    const HANDLE in = OpenLog(dir.File("track.log"));
    const HANDLE full = CreateKml("/dev/full");
    EXPECT_EQ(dlg.ConvertToKml(in, full), -1);
    CloseHandle(in);
    CloseHandle(full);

    // The same dialog converts the next time, with no trace of the failure.
    const HANDLE again = OpenLog(dir.File("track.log"));
    const HANDLE out = CreateKml(dir.File("out.kml"));
    EXPECT_EQ(dlg.ConvertToKml(again, out), 0);
    CloseHandle(again);
    CloseHandle(out);
    // The list was cleared only before the first run, so the one box is that run's and the second
    // added none.
    EXPECT_EQ(desktop::Headless().MessageBoxes().size(), 1u);
    EXPECT_TRUE(ReadBytes(dir.File("out.kml")).ends_with("</kml>"));
}

// The dialog's writer members, called one by one: each writes its fragment whole, and a failed
// write is shown once, every later fragment dropped.
TEST(ConversionFaultsTest, TheWriterMembersShowTheFirstFailedWriteOnly) {
    TempDir dir;
    CConvertDlg dlg;
    desktop::Headless().ClearMessageBoxes();
    const HANDLE out = CreateKml(dir.File("out.kml"));
    // 42 is the byte count of the line: five tabs, 14 characters for each number, two commas, five
    // for the height and two for the line end. Longitude comes first.
    EXPECT_EQ(dlg.WriteCoordinate(out, "01131.000E", "4807.038N", "545.4"), 42u);
    CloseHandle(out);
    EXPECT_EQ(ReadBytes(dir.File("out.kml")), "\t\t\t\t\t11.51666666667,48.11730000000,545.4\r\n");

    const HANDLE full = CreateKml("/dev/full");
    // Each call returns 0 bytes, but only the first may show a box.
    EXPECT_EQ(dlg.WriteKmlHeader(full), 0u);
    EXPECT_EQ(dlg.WriteStyles(full), 0u);
    EXPECT_EQ(dlg.WriteDocumentClose(full), 0u);
    CloseHandle(full);
    // No run took place here; the -1 is put in by hand to meet the helper's check, and only the
    // boxes are tested.
    ExpectOneErrorBox({-1, desktop::Headless().MessageBoxes()}, SystemText(ERROR_DISK_FULL));
}
#endif

}  // namespace
