// The Convert command on real files: its checks, opens, bounds and messages.

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog/Ostreldlg.h"
#include "platform/desktop/headless/HeadlessDesktop.h"
#include "platform/mfc/CommandDispatch.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/TestFiles.h"

using testing_support::ExpectedDocument;
using testing_support::ExpectedPosition;
using testing_support::ReadBytes;
using testing_support::SystemText;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The coordinates are degrees followed by minutes: 130.500 N is 1 degree and 30.5 minutes, so 1 +
// 30.5 / 60 = 1.50833333333, and 145.300 E is 1 + 45.3 / 60 = 1.755.
const std::string kLog = "$GPGGA,123519,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
// Longitude comes first, the reverse of the sentence, which gives latitude first. The altitude
// stays the text of the log, with no conversion.
const ExpectedPosition kPosition{"1.75500000000", "1.50833333333", "545.4"};
const std::string kSamePath =
    "Output file same as input file!\nPlease select a different output filename.";

// Copies the texts in the order in which they were shown, so the result outlives the next clearing
// of the desktop's list.
std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : desktop::Headless().MessageBoxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

// Presses Convert without a window: tests set the dialog's members themselves. Clearing first
// makes the result the boxes of this run alone. The handler goes through RunCommand and is not
// called directly, because the out-of-memory test expects the library's own box from this route.
std::vector<std::string> Convert(CConvertDlg& dlg) {
    desktop::Headless().ClearMessageBoxes();
    mfc::RunCommand([&] { dlg.OnBnClickedConvert(); });
    return BoxTexts();
}

// True when no handle of this process holds the file: it opens without any sharing.
bool NotHeldOpen(const std::string& path) {
    // Share mode 0 makes the open fail while another handle is open. OPEN_EXISTING means that a
    // missing file also gives false and is not created, so callers ask only about files that
    // should exist.
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Without this the check itself would hold the file, and the next check or command on it would
    // fail.
    CloseHandle(h);
    return true;
}

// Each test gets a fresh folder with a log of one position and a path for the KML file, which does
// not exist until a test or a command makes it.
class ConvertCommandTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes(m_log, kLog); }

    // Must stay the first member: the initialisers of m_log and m_kml call it, and members are
    // initialised in the order of their declaration.
    TempDir m_dir;
    std::string m_log = m_dir.File("track.log");
    std::string m_kml = m_dir.File("track.log.kml");
};

// The rows also fix the order of the checks. Two equal paths are refused before anyone looks
// whether the file exists, so missing.log given twice is "same file" and not "not found". A
// missing log in turn is reported before an empty KML path.
TEST_F(ConvertCommandTest, ChecksStopTheCommandWithTheirMessage) {
    constexpr ConvertOutcome kFailed = ConvertOutcome::Failed;
    const struct {
        std::string input;
        std::string kml;
        std::vector<std::string> boxes;
        ConvertOutcome outcome;
    } cases[] = {
        {"", "", {"No input file specified"}, kFailed},
        {"", ".kml", {"No input file specified"}, kFailed},
        {m_log, m_log, {kSamePath}, kFailed},
        {m_dir.File("missing.log"), m_dir.File("missing.log"), {kSamePath}, kFailed},
        {m_dir.File("missing.log"), m_kml, {SystemText(ERROR_FILE_NOT_FOUND)}, kFailed},
        {m_dir.File("missing.log"), "", {SystemText(ERROR_FILE_NOT_FOUND)}, kFailed},
        {m_log, "", {"No output file specified"}, kFailed},
        {m_log,
         m_dir.File("no/such/folder.kml"),
         {SystemText(ERROR_PATH_NOT_FOUND)},
         ConvertOutcome::KmlFileFailed},
    };
    for (const auto& c : cases) {
        CConvertDlg dlg;
        dlg.m_strInputFile = c.input.c_str();
        dlg.m_strKmlFile = c.kml.c_str();
        // Over the upper bound of 90, so it would turn into "90" if the command got as far as
        // bounding the view texts.
        dlg.m_strTilt = "99";
        EXPECT_EQ(Convert(dlg), c.boxes) << c.input << " -> " << c.kml;
        // Runs the same command a second time, without the button, to get its outcome. The box
        // this adds is cleared by the next Convert.
        EXPECT_EQ(dlg.ConvertCommand(), c.outcome) << c.input << " -> " << c.kml;
        EXPECT_EQ(dlg.m_strTilt, "99");  // stopped before the bounds
        EXPECT_FALSE(std::filesystem::exists(m_kml));
        // Counts most in the last row, where the log is good and only the KML path fails: the log
        // must not stay open after that failure.
        EXPECT_TRUE(NotHeldOpen(m_log));
        EXPECT_EQ(ReadBytes(m_log), kLog);
    }
}

TEST_F(ConvertCommandTest, BoxesCarryTheApplicationNameAndTheirIcons) {
    CConvertDlg dlg;
    // Leaves a box about the empty input behind. The next Convert clears it, which is why exactly
    // one box is expected below.
    Convert(dlg);
    dlg.m_strInputFile = m_dir.File("missing.log").c_str();
    Convert(dlg);
    ASSERT_EQ(desktop::Headless().MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop::Headless().MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(desktop::Headless().MessageBoxes()[0].type, MB_OK | MB_ICONINFORMATION);

    dlg.m_strInputFile = "";
    Convert(dlg);
    // The reference points into the desktop's own list, so it is taken after Convert, which clears
    // that list, and must not be used after another one.
    const auto& box = desktop::Headless().MessageBoxes().at(0);
    EXPECT_EQ(box.caption, "ostrel_tests");  // the program file's name
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
}

// Range is held to 10 through 2000000, tilt to at most 90 and heading to at most 359. Tilt and
// heading have no lower bound: "-5" and "-99" pass unchanged, while a range of "-5" becomes "10".
TEST_F(ConvertCommandTest, ViewTextsAreBoundedBeforeTheRunAndGoIntoTheDocument) {
    const struct {
        const char* range;
        const char* tilt;
        const char* heading;
        const char* boundedRange;
        const char* boundedTilt;
        const char* boundedHeading;
    } cases[] = {
        {"0", "90", "359", "10", "90", "359"},
        {"9", "91", "360", "10", "90", "359"},
        {"10", "-5", "999", "10", "-5", "359"},
        {"2000000", "0", "-45", "2000000", "0", "-45"},
        {"2000001", "99", "0", "2000000", "90", "0"},
        {"9999999", "9", "9", "2000000", "9", "9"},
        {"-5", "-9", "-99", "10", "-9", "-99"},
    };
    for (const auto& c : cases) {
        CConvertDlg dlg;
        dlg.m_strInputFile = m_log.c_str();
        dlg.m_strKmlFile = m_kml.c_str();
        dlg.m_strRange = c.range;
        dlg.m_strTilt = c.tilt;
        dlg.m_strHeading = c.heading;
        EXPECT_EQ(Convert(dlg), std::vector<std::string>{"All done!"});
        // The bounded text is written back to the member, so the user sees the value that was
        // used.
        EXPECT_EQ(dlg.m_strRange, c.boundedRange) << c.range;
        EXPECT_EQ(dlg.m_strTilt, c.boundedTilt) << c.tilt;
        EXPECT_EQ(dlg.m_strHeading, c.boundedHeading) << c.heading;
        // Built from the bounded texts: for the row "9", "91", "360" the document must hold 10, 90
        // and 359.
        EXPECT_EQ(ReadBytes(m_kml),
                  ExpectedDocument(m_log, {kPosition},
                                   {c.boundedRange, c.boundedTilt, c.boundedHeading}));
    }
}

// The paths differ as text but lead to one file, so comparing strings would not find them equal.
// Opening such a path for writing could destroy the log before it was read.
TEST_F(ConvertCommandTest, AnotherPathToTheLogIsTheSameFileAndTheLogStays) {
    std::filesystem::create_directory(m_dir.Path() / "sub");
    std::filesystem::create_hard_link(m_log, m_dir.Path() / "hard.log");
    std::vector<std::string> others = {"hard.log", "./track.log", "sub/../track.log"};
    // The system may refuse to make a symbolic link, for want of a privilege for example. The case
    // is then left out and the others still run.
    if (testing_support::MakeSymbolicLink(m_log, m_dir.File("link.log"))) {
        others.push_back("link.log");
    }
    // The current folder belongs to the whole process, so it is put back at the end. The checks in
    // between are EXPECT and not ASSERT, so a failed one does not skip that step.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    for (const std::string& other : others) {
        CConvertDlg dlg;
        dlg.m_strInputFile = "track.log";
        dlg.m_strKmlFile = other.c_str();
        EXPECT_EQ(Convert(dlg), std::vector<std::string>{kSamePath}) << other;
        EXPECT_EQ(ReadBytes(m_log), kLog) << other;
    }
#if !defined(_WIN32)
    // The log through the process's own table of descriptors.
    const int savedInput = dup(0);
    const int log = open("track.log", O_RDONLY);
    // Descriptor 0 now refers to the log, so /proc/self/fd/0 is one more name for it. The first
    // descriptor is no longer needed and is closed.
    dup2(log, 0);
    close(log);
    CConvertDlg dlg;
    dlg.m_strInputFile = "/proc/self/fd/0";
    dlg.m_strKmlFile = "track.log";
    EXPECT_EQ(Convert(dlg), std::vector<std::string>{kSamePath});
    // Standard input is given back before the last check, so later tests find it as it was.
    dup2(savedInput, 0);
    close(savedInput);
    EXPECT_EQ(ReadBytes(m_log), kLog);
#endif
    std::filesystem::current_path(cwd);
}

TEST_F(ConvertCommandTest, AnExistingKmlIsReplacedAndTwoCommandsInARowBothConvert) {
    // Much longer than the new document: if the old file were overwritten without being cut, a
    // tail of x would remain and the comparison would fail.
    WriteBytes(m_kml, std::string(100000, 'x'));
    CConvertDlg dlg;
    dlg.m_strInputFile = m_log.c_str();
    dlg.m_strKmlFile = m_kml.c_str();
    EXPECT_EQ(Convert(dlg), std::vector<std::string>{"All done!"});
    // The second run uses the same dialog on a log without positions. It still replaces the first
    // run's document, now with one that has no track.
    WriteBytes(m_log, "no positions here\n");
    EXPECT_EQ(Convert(dlg),
              std::vector<std::string>{"No position was found: the KML file has no track.\n"
                                       "The log has no GGA or RMC sentence of talker GP."});
    EXPECT_EQ(ReadBytes(m_kml), ExpectedDocument(m_log, {}));
    EXPECT_TRUE(NotHeldOpen(m_log));
    EXPECT_TRUE(NotHeldOpen(m_kml));
}

TEST_F(ConvertCommandTest, AFailedRunLeavesTheEarlierKmlAndSaysNoAllDone) {
    WriteBytes(m_kml, "an old document");
    // 1 << 32 is 4294967296 bytes, one more than the largest size that fits in 32 bits. The
    // refusal has to come before the KML file is touched.
    std::filesystem::resize_file(m_log, std::uintmax_t{1} << 32);
    CConvertDlg dlg;
    dlg.m_strInputFile = m_log.c_str();
    dlg.m_strKmlFile = m_kml.c_str();
    EXPECT_EQ(Convert(dlg), std::vector<std::string>{SystemText(ERROR_FILE_OVER_4_GB)});
    EXPECT_EQ(ReadBytes(m_kml), "an old document");
    EXPECT_TRUE(NotHeldOpen(m_log));
    EXPECT_TRUE(NotHeldOpen(m_kml));
    // Two entries, the log and the old KML, show that the failed run left no extra file in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 2);
}

// /dev/full and the resource limits are Linux's.
// A log that is no file on disk is refused at once, by its name, before it is opened: a pipe's
// open would wait for a writer, and a device's read (a terminal, /dev/zero) may never end.
TEST_F(ConvertCommandTest, ALogThatIsAFolderAPipeOrADeviceIsRefusedAtOnce) {
    const std::string folder = m_dir.File("logs");
    std::filesystem::create_directory(folder);
    constexpr const char* kDevice =
        "is a device, not a log file: ostrel-convert --follow reads a receiver.";
    constexpr const char* kPipe =
        "is a pipe, not a log file: ostrel-convert reads what a pipe brings.";
#if defined(_WIN32)
    const std::string pipe = "\\\\.\\pipe\\ostrel-test";
    const std::string device = "NUL";
    // The row expects COM1 to count as the device even inside a folder and with an extension.
    const std::string other = m_dir.File("COM1.log");
#else
    const std::string pipe = m_dir.File("receiver.log");
    // An ASSERT, since without the pipe its row would test a missing file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = "/dev/zero";
    // A second device beside /dev/zero, this one a terminal, with the same message expected.
    const std::string other = "/dev/tty";
#endif
    const struct {
        std::string log;
        const char* why;
    } cases[] = {
        {folder, "is a folder, not a log."},
        {pipe, kPipe},
        {device, kDevice},
        {other, kDevice},
    };
    for (const auto& c : cases) {
        CConvertDlg dlg;
        dlg.m_strInputFile = c.log.c_str();
        dlg.m_strKmlFile = m_kml.c_str();
        EXPECT_EQ(Convert(dlg), std::vector<std::string>{c.log + "\n" + c.why});
        EXPECT_FALSE(std::filesystem::exists(m_kml)) << c.log;
        // The same dialog then converts the real log, which shows that a refusal leaves nothing
        // behind that hinders the next command.
        dlg.m_strInputFile = m_log.c_str();
        EXPECT_EQ(Convert(dlg), std::vector<std::string>{"All done!"}) << c.log;
        // Removed so that the next row's check for a missing KML file does not find this one.
        std::filesystem::remove(m_kml);
    }
}

// A track without a position is no success: the box says why, and names the talker that gave
// the log's positions, in place of "All done!". The document is written all the same.
TEST_F(ConvertCommandTest, ALogWithoutAPositionSaysWhyInPlaceOfAllDone) {
    const std::string gn = "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59\r\n";
    const std::string gl = "$GLRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*1F\r\n";
    // The count is of sentences, not of talkers: gn + gn gives 2 for GN alone. In gn + gl the
    // talkers are listed in alphabetical order, GL before GN, although GN comes first in the log.
    const struct {
        std::string log;
        std::string box;
    } cases[] = {
        {"",
         "No position was found: the KML file has no track.\n"
         "The log has no GGA or RMC sentence of talker GP."},
        {gn + gn,
         "No position was found: the KML file has no track.\n"
         "The log has 2 GGA/RMC sentences of talker GN, which this window does not "
         "read; ostrel-convert --talker GN reads them."},
        {gn + gl,
         "No position was found: the KML file has no track.\n"
         "The log has 2 GGA/RMC sentences of talkers GL, GN, which this window does "
         "not read; ostrel-convert --talker GL,GN reads them."},
        {kLog, "All done!"},
    };
    for (const auto& c : cases) {
        WriteBytes(m_log, c.log);
        CConvertDlg dlg;
        dlg.m_strInputFile = m_log.c_str();
        dlg.m_strKmlFile = m_kml.c_str();
        EXPECT_EQ(Convert(dlg), std::vector<std::string>{c.box});
        EXPECT_TRUE(std::filesystem::exists(m_kml));
    }
}

#if !defined(_WIN32)
TEST_F(ConvertCommandTest, AFullDiskSaysItOnceAndNoAllDone) {
    CConvertDlg dlg;
    dlg.m_strInputFile = m_log.c_str();
    // This device can be opened, but each write to it fails for lack of space, so the error comes
    // from writing and not from the open.
    dlg.m_strKmlFile = "/dev/full";
    EXPECT_EQ(Convert(dlg), std::vector<std::string>{SystemText(ERROR_DISK_FULL)});
}

// A FIFO with no reader is refused at once with the system's text, and the dialog stays
// usable; the command line may wait for a pipeline's reader instead.
TEST_F(ConvertCommandTest, AKmlPipeWithoutReaderIsRefusedAtOnce) {
    const std::string fifo = m_dir.File("pipe.kml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CConvertDlg dlg;
    dlg.m_strInputFile = m_log.c_str();
    dlg.m_strKmlFile = fifo.c_str();
    EXPECT_EQ(Convert(dlg), std::vector<std::string>{SystemText(ERROR_PIPE_NOT_CONNECTED)});
    // The log must be free again although it was the other file that could not be opened.
    EXPECT_TRUE(NotHeldOpen(m_log));
    dlg.m_strKmlFile = m_kml.c_str();
    EXPECT_EQ(Convert(dlg), std::vector<std::string>{"All done!"});
}

// A dialog whose files meet a file-size limit once they are open, before the run writes a byte.
class CLimitedDlg : public CConvertDlg {
public:
    int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile) override {
        rlimit tiny{};
        getrlimit(RLIMIT_FSIZE, &tiny);
        // Only the soft limit is lowered. The hard limit stays, so the test can raise the soft one
        // again without privileges.
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
        return CConvertDlg::ConvertToKml(hInputFile, hOutputFile);
    }
};

// The document's last bytes reach the file only as it closes. When they cannot be written
// there (here past a file-size limit lowered once the files are open), the command says so,
// and not "All done!".
TEST_F(ConvertCommandTest, ALostTailAtTheCloseIsShownAndIsNoSuccess) {
    CLimitedDlg dlg;
    dlg.m_strInputFile = m_log.c_str();
    dlg.m_strKmlFile = m_kml.c_str();
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the command can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> boxes = Convert(dlg);
    // Limit and signal are restored before the checks, so that any file the test program itself
    // writes is not cut at one byte.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(boxes, std::vector<std::string>{SystemText(ERROR_FILE_TOO_LARGE)});
    // A document that could not be completed must not stay under the KML name.
    EXPECT_FALSE(std::filesystem::exists(m_kml));
}

// What the command tells its caller after the bounds: the document in place, or which file
// failed, whatever the boxes said.
TEST_F(ConvertCommandTest, TheOutcomeNamesTheFileThatFailed) {
    CConvertDlg dlg;
    dlg.m_strInputFile = m_log.c_str();
    dlg.m_strKmlFile = m_kml.c_str();
    // ConvertCommand is called directly here, without the Convert helper, so the boxes have to be
    // cleared by hand before each call.
    desktop::Headless().ClearMessageBoxes();
    EXPECT_EQ(dlg.ConvertCommand(), ConvertOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(m_kml));
    EXPECT_TRUE(BoxTexts().empty());  // "All done!" is the button's to say

    dlg.m_strKmlFile = "/dev/full";
    desktop::Headless().ClearMessageBoxes();
    EXPECT_EQ(dlg.ConvertCommand(), ConvertOutcome::KmlFileFailed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{SystemText(ERROR_DISK_FULL)});

    // A folder is no log.
    dlg.m_strInputFile = m_dir.File("").c_str();
    dlg.m_strKmlFile = m_kml.c_str();
    desktop::Headless().ClearMessageBoxes();
    EXPECT_EQ(dlg.ConvertCommand(), ConvertOutcome::Failed);
    EXPECT_EQ(BoxTexts().size(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
// A constant and not a conditional test body, so the test below is compiled in both builds and
// skips itself at run time.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// In a child process whose address space is too small for the log's buffer: true when the
// command showed the library's box alone, closed both files and left the earlier KML.
bool ShowsOutOfMemoryAndClosesBoth(const std::string& log, const std::string& kml) {
    WriteBytes(kml, "an old document");
    // 1 << 30 is 1 GiB, set as both the soft and the hard limit. An unprivileged process cannot
    // raise the hard one again, hence the child process.
    const rlimit limit{std::uintmax_t{1} << 30, std::uintmax_t{1} << 30};
    setrlimit(RLIMIT_AS, &limit);
    CConvertDlg dlg;
    dlg.m_strInputFile = log.c_str();
    dlg.m_strKmlFile = kml.c_str();
    const std::vector<std::string> boxes = Convert(dlg);
    return boxes.size() == 1 && boxes[0].starts_with("Out of memory") && NotHeldOpen(log) &&
           NotHeldOpen(kml) && ReadBytes(kml) == "an old document";
}

TEST_F(ConvertCommandTest, OutOfMemoryIsShownOnceAndClosesBothFiles) {
    if (kSanitized) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
    }
    // 3 << 30 is 3221225472 bytes: under 4 GiB, so the size check lets the log through, but three
    // times the address space the child has.
    std::filesystem::resize_file(m_log, std::uintmax_t{3} << 30);  // sparse: takes no space
    // The statement runs in a child process, and its exit code carries the bool back: 0 when
    // everything held. The lowered limit ends with the child.
    EXPECT_EXIT(std::exit(ShowsOutOfMemoryAndClosesBoth(m_log, m_kml) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
