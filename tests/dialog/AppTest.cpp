// The application object: start-up, the converter dialog as the main window, the end of the
// program, and nothing stored anywhere. Linked with theApp itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Ostrel.h"
#include "platform/desktop/headless/HeadlessDesktop.h"
#include "platform/mfc/UserInput.h"
#include "platform/mfc/Window.h"
#include "res/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestFiles.h"

using mfc::Window;
using mfc::input::Key;
using testing_support::Control;
using testing_support::TempDir;

namespace {

TEST(AppTest, RunsTheConverterAsItsMainWindowAndEndsWhenItCloses) {
    const struct {
        const char* what;
        // Run from inside the dialog's modal loop; each must end that loop, or InitInstance would
        // not return.
        std::function<void(Window&)> close;
    } ways[] = {
        {"OK", [](Window& w) { mfc::input::ClickButton(&Control(w, IDOK)); }},
        {"Enter", [](Window& w) { mfc::input::PressKey(&Control(w, IDC_RANGE), Key::Enter); }},
        {"Cancel", [](Window& w) { mfc::input::ClickButton(&Control(w, IDCANCEL)); }},
        {"Escape", [](Window& w) { mfc::input::PressKey(&w, Key::Escape); }},
        {"close box", [](Window& w) { mfc::input::SystemCommand(&w, SC_CLOSE); }},
    };
    for (const auto& way : ways) {
        auto& headless = desktop::Headless();
        // The headless desktop is shared by the whole program. Starting afresh in each round is
        // what lets the check below expect exactly one modal owner.
        headless.Reset();
        bool ran = false;
        // The script is queued before start-up because InitInstance shows the dialog modally and
        // returns only once it has closed; the script is the test's one chance to act in between.
        headless.QueueModalScript([&](Window& w) {
            // Checked after the run: if no dialog opened, the expectations in this script would
            // never be tried and the test would pass without them.
            ran = true;
            ASSERT_NE(theApp.m_pMainWnd, nullptr);
            EXPECT_EQ(theApp.m_pMainWnd->GetSafeHwnd(), &w);
            EXPECT_EQ(w.Text(), "Ostrel");
            way.close(w);
        });
        // FALSE is the normal result here. In MFC it tells the framework to end the program
        // instead of entering the message loop, which is right once the dialog has closed.
        EXPECT_FALSE(theApp.InitInstance()) << way.what;
        EXPECT_TRUE(ran) << way.what;
        // The dialog is gone by now, so the application must not keep a pointer to it.
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << way.what;
        EXPECT_STREQ(theApp.m_pszRegistryKey, "Local AppWizard-Generated Applications");
        ASSERT_EQ(headless.ModalOwners().size(), 1u);
        EXPECT_EQ(headless.ModalOwners()[0], nullptr);
    }
}

TEST(AppTest, TheAboutBoxIsOwnedByTheMainWindow) {
    auto& headless = desktop::Headless();
    headless.Reset();
    HWND converter = nullptr;
    headless.QueueModalScript([&](Window& w) {
        converter = &w;
        // Queued from within the first script and before the command that opens the About box:
        // that command does not return until the box has closed, so a script queued after it would
        // come too late.
        headless.QueueModalScript([](Window& about) { mfc::input::PressKey(&about, Key::Escape); });
        mfc::input::SystemCommand(&w, IDM_ABOUTBOX);
        // Reached once the About box has closed; it ends the converter and with it InitInstance.
        mfc::input::SystemCommand(&w, SC_CLOSE);
    });
    theApp.InitInstance();
    ASSERT_EQ(headless.ModalOwners().size(), 2u);
    // Owners are listed in the order the dialogs opened: index 0 is the converter, index 1 the
    // About box. The handle is only compared here, not used, as its window has already closed.
    EXPECT_EQ(headless.ModalOwners()[1], converter);
}

// A log named on the command line starts in the input field, with its KML path; of several,
// the first, with a box that says so; flags are no logs, and after "--" every argument is one.
TEST(AppTest, ALogOnTheCommandLineStartsInTheInputField) {
    const struct {
        std::vector<std::string> arguments;
        const char* input;
        const char* kml;
        // The number of message boxes expected: 1 only when more than one log is named. The
        // ignored flag "-x" does not count as one.
        std::size_t boxes;
    } cases[] = {
        {{}, "", "", 0},
        {{"logs/drive.log"}, "logs/drive.log", "logs/drive.log.kml", 0},
        {{"-x", "drive.log"}, "drive.log", "drive.log.kml", 0},
        {{"--", "-drive.log"}, "-drive.log", "-drive.log.kml", 0},
        {{"a.log", "b.log"}, "a.log", "a.log.kml", 1},
    };
    for (const auto& c : cases) {
        auto& headless = desktop::Headless();
        headless.Reset();
        theApp.m_arguments = c.arguments;
        headless.QueueModalScript([&](Window& w) {
            EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), c.input);
            EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), c.kml);
            mfc::input::PressKey(&w, Key::Escape);
        });
        theApp.InitInstance();
        // theApp is one global object, so arguments left here would reach the start-up of later
        // tests.
        theApp.m_arguments.clear();
        // An ASSERT, because the text of the first box is read below and must not be looked up in
        // an empty list.
        ASSERT_EQ(headless.MessageBoxes().size(), c.boxes) << c.input;
        if (c.boxes != 0) {
            EXPECT_EQ(headless.MessageBoxes()[0].text,
                      "The window converts one log at a time: it takes a.log.\n"
                      "ostrel-convert converts several logs, each into its own document or with "
                      "--merge into one.");
        }
    }
}

// The program's name, for its message boxes, is its file's name.
TEST(AppTest, TheApplicationNameIsTheProgramFileName) {
    // The expected text is the name of this test program, so renaming the program means changing
    // it here too.
    EXPECT_STREQ(theApp.m_pszAppName, "ostrel_app_tests");
}

#if !defined(_WIN32)  // where a Linux program would keep its settings
// Names that begin with a dot count as entries, so a hidden settings folder is noticed as well.
bool IsEmptyFolder(const std::filesystem::path& folder) {
    return std::filesystem::is_empty(folder);
}

TEST(AppTest, NothingIsWrittenUnderHomeOrTheConfigFolder) {
    TempDir home;
    TempDir config;
    TempDir work;
    // Set before start-up, with 1 to replace the values already there, so that settings saved in
    // the usual places would land in these two empty folders.
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // The log has a third folder because its document is written beside it and would otherwise
    // make a watched folder non-empty.
    const std::string log = work.File("a.log");
    testing_support::WriteBytes(log, "$GPRMC,1,A,4807.038,N,01131.000,E\n");

    // From start-up to exit: a browse, a conversion, the About box, closing.
    auto& headless = desktop::Headless();
    headless.Reset();
    // Answers the file dialog that the browse button opens in the script below.
    headless.QueueFileDialogAnswer(log);
    headless.QueueModalScript([&](Window& w) {
        mfc::input::ClickButton(&Control(w, IDC_INPUT_BROWSE));
        mfc::input::ClickButton(&Control(w, IDC_CONVERT));
        mfc::input::SystemCommand(&w, IDM_ABOUTBOX);
        mfc::input::SystemCommand(&w, SC_CLOSE);
    });
    theApp.InitInstance();
    // Called by hand, since InitInstance alone does not cover shutdown, where an MFC program
    // commonly saves its settings.
    theApp.ExitInstance();
    // Proves that the conversion really ran; without it, empty folders would say little.
    EXPECT_TRUE(std::filesystem::exists(log + ".kml"));
    EXPECT_TRUE(IsEmptyFolder(home.Path()));
    EXPECT_TRUE(IsEmptyFolder(config.Path()));
}
#endif

}  // namespace
