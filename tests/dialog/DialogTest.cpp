// The converter dialog on the headless desktop, used the way a user uses it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog/Ostreldlg.h"
#include "platform/mfc/CMemoryException.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/UserInput.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/TestFiles.h"

using mfc::Window;
using mfc::input::Key;
using testing_support::Clear;
using testing_support::Control;
using testing_support::PasteInto;
using testing_support::RunModal;
using testing_support::TypeInto;

namespace {

// The headless desktop is shared by the whole process: its boxes, traces, queued answers and
// scripts would leak from one test into the next. It is reset on both sides of each test, so the
// order of the tests does not matter.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { desktop::Headless().Reset(); }
    void TearDown() override { desktop::Headless().Reset(); }

    // Every field shows its member.
    void ExpectFieldsShowMembers(Window& w) {
        EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), m_dlg.m_strInputFile.View());
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), m_dlg.m_strKmlFile.View());
        EXPECT_EQ(Control(w, IDC_RANGE).Text(), m_dlg.m_strRange.View());
        EXPECT_EQ(Control(w, IDC_TILT).Text(), m_dlg.m_strTilt.View());
        EXPECT_EQ(Control(w, IDC_HEADING).Text(), m_dlg.m_strHeading.View());
    }

    // Built before SetUp runs and without a window. The window exists only while RunModal is
    // running.
    CConvertDlg m_dlg;
};

TEST_F(DialogTest, OpensFromItsTemplateWithTheDefaults) {
    EXPECT_NE(m_dlg.m_hIcon, nullptr);  // loaded before any window exists
    // RunModal opens the dialog, runs the script on its window and returns the dialog's result. An
    // ASSERT inside the script leaves only the script, and the checks after RunModal still run.
    const INT_PTR result = RunModal(m_dlg, [&](Window& w) {
        EXPECT_EQ(w.Text(), "Ostrel");
        ASSERT_EQ(w.Children().size(), 18u);
        const mfc::DialogTemplate* t = mfc::FindDialogTemplate(IDD_CONVERT_DIALOG);
        // Children are compared by position, so their order must be that of the template and not
        // just the set of ids.
        for (std::size_t i = 0; i < t->controls.size(); ++i) {
            EXPECT_EQ(w.Children()[i]->Id(), t->controls[i].id);
            EXPECT_EQ(w.Children()[i]->Style(), t->controls[i].style);
        }
        EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), "");
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), "");
        EXPECT_EQ(Control(w, IDC_RANGE).Text(), "10000");
        EXPECT_EQ(Control(w, IDC_TILT).Text(), "0");
        EXPECT_EQ(Control(w, IDC_HEADING).Text(), "0");
        EXPECT_EQ(Control(w, IDC_TILT).TextLimit(), 2u);
        EXPECT_EQ(Control(w, IDC_HEADING).TextLimit(), 3u);
        EXPECT_EQ(Control(w, IDC_RANGE).TextLimit(), 7u);
        EXPECT_EQ(w.focus, &Control(w, IDOK));
        EXPECT_EQ(w.bigIcon, m_dlg.m_hIcon);
        EXPECT_EQ(w.smallIcon, m_dlg.m_hIcon);
        // Needed before the subtraction below: with fewer than two entries size() - 2 would wrap
        // to a huge index.
        ASSERT_GE(w.systemMenu.size(), 2u);
        const auto& separator = w.systemMenu[w.systemMenu.size() - 2];
        const auto& about = w.systemMenu.back();
        EXPECT_EQ(separator.flags, MF_SEPARATOR);
        EXPECT_EQ(about.command, static_cast<UINT>(IDM_ABOUTBOX));
        EXPECT_EQ(about.text, "&About Ostrel...");
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);  // only theApp makes it the main window
        mfc::input::PressKey(&w, Key::Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Closing must detach both the dialog and its control member, or they would keep handles of
    // windows that are gone.
    EXPECT_EQ(m_dlg.m_hWnd, nullptr);
    EXPECT_EQ(m_dlg.m_editTilt.m_hWnd, nullptr);
    EXPECT_TRUE(desktop::Headless().MessageBoxes().empty());
}

// The handler rewrites the text as a whole number while the user edits. Erasing everything gives
// "0", "05" gives "5", and a pasted "7x" keeps the part before the letter. A pasted "-5" keeps its
// sign, but the sign in a typed "a-5" is refused with the letter.
TEST_F(DialogTest, ViewFieldsHoldTheCanonicalIntegerAsTheUserTypes) {
    enum Action { Type, Paste, Erase };
    const struct {
        int field;
        Action action;
        const char* input;
        const char* shown;
    } cases[] = {
        {IDC_TILT, Type, "05", "5"},
        {IDC_TILT, Erase, "", "0"},
        {IDC_HEADING, Erase, "", "0"},
        {IDC_RANGE, Erase, "", "0"},
        {IDC_TILT, Paste, "-5", "-5"},
        {IDC_TILT, Paste, "-", "0"},
        {IDC_RANGE, Paste, "7x", "7"},
        {IDC_RANGE, Paste, "12345678", "1234567"},  // a paste is cut to the limit
        {IDC_TILT, Type, "a-5", "5"},               // typed non-digits are refused
        {IDC_TILT, Type, "123", "12"},
        {IDC_HEADING, Type, "9999", "999"},
        {IDC_RANGE, Type, "99999999", "9999999"},
        {IDC_TILT, Type, "99", "99"},  // no bound until a conversion starts
        {IDC_RANGE, Type, "0042", "42"},
    };
    for (const auto& c : cases) {
        // A new dialog for each row, so a row starts from the defaults and not from the text the
        // last one left.
        CConvertDlg dlg;
        RunModal(dlg, [&](Window& w) {
            if (c.action == Type) {
                TypeInto(w, c.field, c.input);
            } else if (c.action == Paste) {
                PasteInto(w, c.field, c.input);
            } else {
                Clear(w, c.field);
            }
            EXPECT_EQ(Control(w, c.field).Text(), c.shown) << c.input;
            // Replacing an edit's text can move the caret to the start, and the next digit would
            // then land in front of the others. It has to be at the end after the rewrite.
            EXPECT_EQ(Control(w, c.field).SelectionStart(), Control(w, c.field).Text().size());
            EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), dlg.m_strInputFile.View());
            // The view fields share one table, so the member is picked by the row's control id.
            EXPECT_EQ(Control(w, c.field).Text(), (c.field == IDC_TILT      ? dlg.m_strTilt
                                                   : c.field == IDC_HEADING ? dlg.m_strHeading
                                                                            : dlg.m_strRange)
                                                      .View());
        });
    }
}

// A handler's own UpdateData changes its field again; the change must reach no handler. Each
// handler run writes one trace line, so the lines count the runs.
TEST_F(DialogTest, AChangeHandlerIsNotReenteredByItsOwnUpdate) {
    // The whole input counts as one change. The handler then writes "5" over "05", which is a
    // second change of the same field.
    RunModal(m_dlg, [&](Window& w) { TypeInto(w, IDC_TILT, "05"); });
    EXPECT_EQ(m_dlg.m_strTilt, "5");
    std::vector<std::string> tilt;
    for (const std::string& line : desktop::Headless().TraceLines()) {
        if (line.find("TiltText: ") != std::string::npos) {
            tilt.push_back(line);
        }
    }
    // A second line would mean that writing "5" back had called the handler again.
    ASSERT_EQ(tilt.size(), 1u);
    EXPECT_NE(tilt[0].find("Fields.cpp("), std::string::npos) << tilt[0];
    // Only the source file's name and the ending are compared, so moving the trace to another line
    // of its file does not break the test.
    EXPECT_TRUE(tilt[0].ends_with(" : atlTraceGeneral - TiltText: 5\n")) << tilt[0];
}

TEST_F(DialogTest, TheInputPathDerivesTheKmlPathAtEveryKeystroke) {
    RunModal(m_dlg, [&](Window& w) {
        // A KML path chosen first is not kept: the first character typed into the input field
        // below replaces it with a derived one.
        TypeInto(w, IDC_KML_FILE, "/tmp/chosen.kml");
        EXPECT_EQ(m_dlg.m_strKmlFile, "/tmp/chosen.kml");
        EXPECT_EQ(m_dlg.m_strInputFile, "");  // typing in the KML field changes only it

        Window& input = Control(w, IDC_INPUT_FILE);
        mfc::input::SetFocus(&input);
        std::string typed;
        // One character at a time, so the derived path is checked in between: "a" gives "a.kml",
        // then "a " gives "a .kml". The space and the ampersand must come through unchanged.
        for (char c : std::string("a b&.log")) {
            mfc::input::TypeText(&input, std::string(1, c));
            typed += c;
            EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), typed + ".kml");
            ExpectFieldsShowMembers(w);
        }
        // An empty input is no special case: the extension is still appended, which leaves ".kml"
        // alone.
        Clear(w, IDC_INPUT_FILE);
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), ".kml");
        ExpectFieldsShowMembers(w);

        // 1 + 400 + 10 = 411 characters, beyond the classic Windows path length of 260, so a fixed
        // buffer of that size would cut it.
        const std::string longPath = "/" + std::string(400, 'd') + "/track.log";
        PasteInto(w, IDC_INPUT_FILE, longPath);
        EXPECT_EQ(m_dlg.m_strInputFile, longPath.c_str());  // taken whole
        EXPECT_EQ(m_dlg.m_strKmlFile, (longPath + ".kml").c_str());
    });
}

// Files dropped on the window: the first is the input file with its KML path, as the input
// browse button gives it.
TEST_F(DialogTest, DroppedFilesFillTheInputField) {
    RunModal(m_dlg, [&](Window& w) {
        EXPECT_TRUE(w.acceptsFiles);
        // A drop without files is not taken, and the fields keep their texts.
        EXPECT_FALSE(mfc::input::DropFiles(&w, {}));
        // Dropped on a child control and not on the dialog's own surface: the drop must still
        // reach the dialog and fill the input field, not the range.
        EXPECT_TRUE(mfc::input::DropFiles(&Control(w, IDC_RANGE), {"/data/logs/drive.log"}));
        EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), "/data/logs/drive.log");
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), "/data/logs/drive.log.kml");
        ExpectFieldsShowMembers(w);
        EXPECT_TRUE(desktop::Headless().MessageBoxes().empty());
    });
}

// The log is an existing file; the KML file is one to write, asked for in a Save dialog that
// asks before it names an existing one.
TEST_F(DialogTest, BrowseButtonsAskForAnExistingLogAndAKmlFileToWrite) {
    auto& headless = desktop::Headless();
    // Answers are used up in the order they were queued, one for each browse click below, and
    // nullopt stands for Cancel. They are queued first because a click asks for its answer at
    // once.
    headless.QueueFileDialogAnswer("/data/logs/drive.log");
    headless.QueueFileDialogAnswer("/data/out/drive.kml");
    headless.QueueFileDialogAnswer(std::nullopt);
    headless.QueueFileDialogAnswer(std::nullopt);
    RunModal(m_dlg, [&](Window& w) {
        mfc::input::ClickButton(&Control(w, IDC_INPUT_BROWSE));
        EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), "/data/logs/drive.log");
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), "/data/logs/drive.log.kml");
        // Choosing a KML file changes its own field alone, whereas choosing a log also derives the
        // KML path.
        mfc::input::ClickButton(&Control(w, IDC_KML_BROWSE));
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), "/data/out/drive.kml");
        EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), "/data/logs/drive.log");

        // Cancelling does not keep the old path: the input becomes empty, and the KML path follows
        // as ".kml", as it does when the field is erased.
        mfc::input::ClickButton(&Control(w, IDC_INPUT_BROWSE));  // cancelled
        EXPECT_EQ(Control(w, IDC_INPUT_FILE).Text(), "");
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), ".kml");
        mfc::input::ClickButton(&Control(w, IDC_KML_BROWSE));  // cancelled
        EXPECT_EQ(Control(w, IDC_KML_FILE).Text(), "");
        ExpectFieldsShowMembers(w);

        // An ASSERT, because the requests are indexed below. The order is that of the clicks, so 0
        // is the first log request and 1 the first KML request.
        ASSERT_EQ(headless.FileDialogs().size(), 4u);
        for (const desktop::FileDialogRequest& request : headless.FileDialogs()) {
            EXPECT_EQ(request.owner, &w);
            ASSERT_EQ(request.filters.size(), 3u);
            EXPECT_EQ(request.filters[0].name, "All");
            EXPECT_EQ(request.filters[0].pattern, "*.*");
            EXPECT_EQ(request.filters[1].name, "Text");
            EXPECT_EQ(request.filters[1].pattern, "*.TXT");
            EXPECT_EQ(request.filters[2].name, "Kml");
            EXPECT_EQ(request.filters[2].pattern, "*.KML");
            // The index counts from 0, so "All" is preselected for both kinds of file.
            EXPECT_EQ(request.selectedFilter, 0u);
            EXPECT_TRUE(request.pathMustExist);
        }
        const desktop::FileDialogRequest& log = headless.FileDialogs()[0];
        EXPECT_FALSE(log.save);
        EXPECT_TRUE(log.fileMustExist);
        const desktop::FileDialogRequest& kml = headless.FileDialogs()[1];
        EXPECT_TRUE(kml.save);
        EXPECT_TRUE(kml.overwritePrompt);
        EXPECT_FALSE(kml.fileMustExist);
    });
}

TEST_F(DialogTest, EnterInAnyFieldClosesWithOkAndConvertsNothing) {
    testing_support::TempDir dir;
    const std::string log = dir.File("track.log");
    // A log with a usable position, so a conversion started by mistake would leave a KML file or a
    // message box to be found.
    testing_support::WriteBytes(log, "$GPRMC,1,A,4807.038,N,01131.000,E\n");
    for (int field : {IDC_INPUT_FILE, IDC_KML_FILE, IDC_RANGE, IDC_TILT, IDC_HEADING}) {
        CConvertDlg dlg;
        const INT_PTR result = RunModal(dlg, [&](Window& w) {
            // Pasting the path also derives the KML path, so the dialog is ready to convert and
            // Enter alone decides what happens.
            PasteInto(w, IDC_INPUT_FILE, log);
            mfc::input::SetFocus(&Control(w, field));
            mfc::input::PressKey(&Control(w, field), Key::Enter);
            EXPECT_TRUE(w.endRequested);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(std::filesystem::exists(log + ".kml"));
        EXPECT_TRUE(desktop::Headless().MessageBoxes().empty());
    }
}

// As in the system's dialog manager, a push button with the focus is the default button while
// it has it: Enter presses it, not OK.
TEST_F(DialogTest, EnterOnAFocusedButtonPressesThatButton) {
    // Where ends is false, the script leaves the dialog open and the modal run then finishes as
    // cancelled, hence IDCANCEL in those rows as well.
    const struct {
        int button;
        bool ends;
        INT_PTR result;
        std::size_t fileDialogs;
        std::size_t boxes;
    } cases[] = {
        {IDOK, true, IDOK, 0, 0},
        {IDCANCEL, true, IDCANCEL, 0, 0},
        {IDC_INPUT_BROWSE, false, IDCANCEL, 1, 0},
        {IDC_KML_BROWSE, false, IDCANCEL, 1, 0},
        {IDC_CONVERT, false, IDCANCEL, 0, 1},  // "No input file specified"
    };
    for (const auto& c : cases) {
        // The rows count file dialogs and boxes from zero, so what the last row recorded has to
        // go.
        desktop::Headless().Reset();
        CConvertDlg dlg;
        const INT_PTR result = RunModal(dlg, [&](Window& w) {
            mfc::input::SetFocus(&Control(w, c.button));
            mfc::input::PressKey(&Control(w, c.button), Key::Enter);
            EXPECT_EQ(w.endRequested, c.ends) << c.button;
        });
        EXPECT_EQ(result, c.result) << c.button;
        EXPECT_EQ(desktop::Headless().FileDialogs().size(), c.fileDialogs) << c.button;
        EXPECT_EQ(desktop::Headless().MessageBoxes().size(), c.boxes) << c.button;
    }
}

TEST_F(DialogTest, WaysOfClosingWithoutOk) {
    // The low four bits of a system command are the system's own and must be masked off: SC_CLOSE
    // | 3 is 0xF063, and 0xF063 & 0xFFF0 is 0xF060, SC_CLOSE again. Escape is pressed in an edit
    // field to show that it works from a child control.
    const struct {
        const char* what;
        std::function<void(Window&)> act;
    } cases[] = {
        {"Escape", [](Window& w) { mfc::input::PressKey(&Control(w, IDC_TILT), Key::Escape); }},
        {"Cancel", [](Window& w) { mfc::input::ClickButton(&Control(w, IDCANCEL)); }},
        {"close box", [](Window& w) { mfc::input::SystemCommand(&w, SC_CLOSE); }},
        {"Close with low bits", [](Window& w) { mfc::input::SystemCommand(&w, SC_CLOSE | 3); }},
    };
    for (const auto& c : cases) {
        CConvertDlg dlg;
        const INT_PTR result = RunModal(dlg, [&](Window& w) {
            c.act(w);
            EXPECT_TRUE(w.endRequested) << c.what;
        });
        EXPECT_EQ(result, IDCANCEL) << c.what;
    }
}

TEST_F(DialogTest, AReadBackOverItsLimitKeepsTheDialogOpen) {
    // Setting the member directly passes by the field's limit of 2 characters, which holds back
    // only typed or pasted text.
    m_dlg.m_strTilt = "123";  // more than the field may hold, set by the program
    const INT_PTR result = RunModal(m_dlg, [&](Window& w) {
        // Enter means OK, which first reads the fields back. The text of 3 characters fails that
        // step, so the dialog must stay open.
        mfc::input::PressKey(&w, Key::Enter);
        EXPECT_FALSE(w.endRequested);
        ASSERT_EQ(desktop::Headless().MessageBoxes().size(), 1u);
        EXPECT_EQ(desktop::Headless().MessageBoxes()[0].text,
                  "Please enter no more than 2 characters.");
        // The focus moves to the field at fault, so the user can correct it at once.
        EXPECT_EQ(w.focus, &Control(w, IDC_TILT));
        TypeInto(w, IDC_TILT, "45");
        mfc::input::PressKey(&w, Key::Enter);
        EXPECT_TRUE(w.endRequested);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_dlg.m_strTilt, "45");
}

TEST_F(DialogTest, SystemCommandsOfTheAboutEntryOpenTheAboutBox) {
    // The sixteen values differ only in their low four bits. Masked with 0xFFF0 they all give
    // 0x10, so each must open the About box.
    for (UINT command = 0x10; command <= 0x1F; ++command) {
        CConvertDlg dlg;
        RunModal(dlg, [&](Window& w) {
            TypeInto(w, IDC_TILT, "45");
            // Queued before the command is sent: SystemCommand does not return until the About box
            // closes, so nothing after it could press Enter there.
            desktop::Headless().QueueModalScript([&](Window& about) {
                EXPECT_EQ(about.Text(), "About Ostrel");
                EXPECT_EQ(about.Children().size(), 4u);
                EXPECT_EQ(Control(about, IDOK).Text(), "OK");
                mfc::input::PressKey(&about, Key::Enter);
            });
            mfc::input::SystemCommand(&w, command);
            EXPECT_FALSE(w.endRequested);
            // The text typed before the About box opened must survive it, in the field and in the
            // member.
            EXPECT_EQ(Control(w, IDC_TILT).Text(), "45");
            EXPECT_EQ(dlg.m_strTilt, "45");
        });
        // Two modal windows were opened: the converter and its About box.
        ASSERT_EQ(desktop::Headless().ModalOwners().size(), 2u) << command;
        // The next command counts its modal windows from zero again.
        desktop::Headless().Reset();
    }
}

TEST_F(DialogTest, OtherSystemCommandsGetTheDefaultHandling) {
    RunModal(m_dlg, [&](Window& w) {
        // The first value past the About range: 0x20 & 0xFFF0 is still 0x20.
        mfc::input::SystemCommand(&w, 0x20);  // no About box
        mfc::input::SystemCommand(&w, SC_MOVE);
        // The one entry is the converter itself, so neither command opened another dialog.
        EXPECT_EQ(desktop::Headless().ModalOwners().size(), 1u);
        mfc::input::SystemCommand(&w, SC_MINIMIZE);
        EXPECT_TRUE(m_dlg.IsIconic());
        mfc::input::SystemCommand(&w, SC_RESTORE);
        EXPECT_FALSE(m_dlg.IsIconic());
        EXPECT_FALSE(w.endRequested);
    });
}

// The positions fit (size - 32 + 1) / 2 with a 32-pixel icon: 36 gives 5 / 2 = 2, 33 gives 1 and
// 100 gives 69 / 2 = 34. An empty area gives -31 / 2 = -15, since integer division drops the
// fraction towards zero.
TEST_F(DialogTest, TheMinimisedDialogPaintsItsIconCentred) {
    const struct {
        LONG width;
        LONG height;
        int x;
        int y;
    } cases[] = {{36, 36, 2, 2}, {0, 0, -15, -15}, {33, 100, 1, 34}};
    for (const auto& c : cases) {
        CConvertDlg dlg;
        RunModal(dlg, [&](Window& w) {
            mfc::input::Paint(&w);
            EXPECT_TRUE(w.paintOperations.empty());  // not minimised: the dialog's own look

            // The dialog paints by itself only while minimised, so this comes before the Paint
            // that is checked.
            mfc::input::SystemCommand(&w, SC_MINIMIZE);
            mfc::input::SetClientSize(&w, c.width, c.height);
            mfc::input::Paint(&w);
            // An ASSERT, because the two operations are indexed below. Erasing must come first, or
            // it would wipe out the icon.
            ASSERT_EQ(w.paintOperations.size(), 2u);
            EXPECT_EQ(w.paintOperations[0].kind, mfc::PaintOperation::EraseIconBackground);
            EXPECT_EQ(w.paintOperations[1].kind, mfc::PaintOperation::DrawIcon);
            EXPECT_EQ(w.paintOperations[1].icon, dlg.m_hIcon);
            EXPECT_EQ(w.paintOperations[1].x, c.x);
            EXPECT_EQ(w.paintOperations[1].y, c.y);
            EXPECT_EQ(mfc::input::QueryDragIcon(&w), dlg.m_hIcon);
        });
    }
}

TEST_F(DialogTest, TheWholeRoadFromBrowseToAllDone) {
    testing_support::TempDir dir;
    const std::string log = dir.File("walk.log");
    testing_support::WriteBytes(
        log, "$GPGGA,123519,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    // Queued before the dialog runs, as the browse click inside the script takes its answer at
    // once.
    desktop::Headless().QueueFileDialogAnswer(log);
    RunModal(m_dlg, [&](Window& w) {
        mfc::input::ClickButton(&Control(w, IDC_INPUT_BROWSE));
        // Both values are out of bounds on purpose: a tilt of 99 is lowered to 90 and a range of 5
        // is raised to 10. The heading stays at its default.
        TypeInto(w, IDC_TILT, "99");
        TypeInto(w, IDC_RANGE, "5");
        mfc::input::ClickButton(&Control(w, IDC_CONVERT));
        // The bounds are shown in the fields.
        EXPECT_EQ(Control(w, IDC_TILT).Text(), "90");
        EXPECT_EQ(Control(w, IDC_RANGE).Text(), "10");
        ASSERT_EQ(desktop::Headless().MessageBoxes().size(), 1u);
        const auto& box = desktop::Headless().MessageBoxes()[0];
        EXPECT_EQ(box.text, "All done!");
        EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
        // Converting does not close the dialog, so the user can go on to another log.
        EXPECT_FALSE(w.endRequested);
        mfc::input::PressKey(&w, Key::Escape);
    });
    // The document must hold the bounded values, 10 and 90, and not the texts that were typed.
    EXPECT_EQ(testing_support::ReadBytes(log + ".kml"),
              testing_support::ExpectedDocument(log, {{"1.75500000000", "1.50833333333", "545.4"}},
                                                {"10", "90", "0"}));
}

// A command that runs out of memory is abandoned with the library's box; the dialog goes on.
class GreedyDialog : public CDialog {
public:
    // Borrows the About box's template, since all the test needs is a dialog with an OK button.
    GreedyDialog() : CDialog(IDD_ABOUTBOX) {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnGreedy() { throw CMemoryException{}; }
};

// The entry sends the click on OK to OnGreedy in place of the base class's handler, so the button
// throws and does not close the dialog.
BEGIN_MESSAGE_MAP(GreedyDialog, CDialog)
ON_BN_CLICKED(IDOK, &GreedyDialog::OnGreedy)
END_MESSAGE_MAP()

TEST_F(DialogTest, OutOfMemoryInAHandlerIsShownAndTheDialogGoesOn) {
    GreedyDialog dlg;
    const INT_PTR result = RunModal(dlg, [&](Window& w) {
        mfc::input::ClickButton(&Control(w, IDOK));
        ASSERT_EQ(desktop::Headless().MessageBoxes().size(), 1u);
        EXPECT_EQ(desktop::Headless().MessageBoxes()[0].type, MB_OK | MB_ICONHAND);
        // The exception must end the command only, not the modal run. Escape then still closes the
        // dialog in the usual way, with IDCANCEL.
        EXPECT_FALSE(w.endRequested);
        mfc::input::PressKey(&w, Key::Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
