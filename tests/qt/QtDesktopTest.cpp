// The dialog program's real widgets, driven with Qt Test on the offscreen platform. Message
// boxes and the file dialog are answered through the desktop's hooks, once they are shown.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Ostrel.h"
#include "platform/desktop/qt/DialogMirror.h"
#include "platform/desktop/qt/QtDesktop.h"
#include "platform/mfc/DialogTemplate.h"
#include "res/resource.h"
#include "tests/support/ConvertProcess.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/HeldDialog.h"
#include "tests/support/PipeLog.h"

namespace {

using desktop::qt::DialogMirror;

// Holds copies of what a message box showed, so that a test can check them after the program has
// returned without touching the box itself. `buttons` is a count, so a box with just OK gives 1.
struct ShownBox {
    std::string caption;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Gives each test its own folder tree and a set of hooks on the one desktop object. SetUp answers
// message boxes with OK and records them, RunProgram adds the hook that drives the converter
// dialog, and TearDown clears them all. File dialogs have no default answer: a test that opens one
// installs `onFileDialog` first.
class QtDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart. Tests within one process
        // share the path, so each relies on the TearDown before it having removed the folder.
        m_dir =
            std::filesystem::temp_directory_path() / ("ostrel-qt-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::create_directories(m_dir / "config");
        // Before Qt's application object exists, which reads them.
        setenv("HOME", (m_dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        auto& qt = desktop::qt::Qt();
        // The box is recorded before the click, because the click closes it. The hook needs a box
        // with an OK button; a test that expects another kind must install its own hook. It
        // captures `this`, so it must not outlive the fixture.
        qt.onMessageBox = [this](QMessageBox& box) {
            m_boxes.push_back({box.windowTitle().toStdString(), box.text().toStdString(),
                               box.icon(), static_cast<int>(box.buttons().size())});
            box.button(QMessageBox::Ok)->click();
        };
    }
    void TearDown() override {
        auto& qt = desktop::qt::Qt();
        // The desktop object outlives the test, while the hooks hold references to the fixture and
        // to locals of the test body. Clearing them keeps a later dialog from calling into dead
        // objects.
        qt.onDialogShown = nullptr;
        qt.onMessageBox = nullptr;
        qt.onFileDialog = nullptr;
        // Whatever the test did, nothing was stored under the user's folders.
        EXPECT_TRUE(std::filesystem::is_empty(m_dir / "home"));
        EXPECT_TRUE(std::filesystem::is_empty(m_dir / "config"));
        // Comes after the two checks above, which need the folders still in place.
        std::filesystem::remove_all(m_dir);
    }

    // Runs the program (theApp's start-up) with `act` in the converter dialog once shown.
    void RunProgram(std::function<void(DialogMirror&)> act) {
        bool ran = false;
        // The hook is called for other dialogs too, such as the About box, so the object name
        // picks out the converter, whose template number is 102. `ran` is set before `act` starts,
        // so showing the dialog again cannot start the actions twice. `act` must end by closing
        // the dialog, or InitInstance would not come back.
        desktop::qt::Qt().onDialogShown = [&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("dialog102") && !ran) {
                ran = true;
                act(static_cast<DialogMirror&>(dialog));
            }
        };
        // In MFC, InitInstance returns FALSE when a dialog program is finished and no main message
        // loop should follow. The locals captured by reference above stay alive, since the whole
        // dialog runs inside this call.
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_TRUE(ran) << "the converter dialog was never shown";
    }

    // Controls are found by their object name, "control" and the id. The result is null when there
    // is no such child or it is not a line edit.
    static QLineEdit* Edit(QDialog& dialog, int id) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("control%1").arg(id));
    }
    static QWidget* Widget(QDialog& dialog, int id) {
        return dialog.findChild<QWidget*>(QStringLiteral("control%1").arg(id));
    }
    // Ctrl+A selects the old text, so the first typed character replaces it. Real key events are
    // used so that the field's typing rules apply, which setText would pass by. `typed` must not
    // be empty, or the old text merely stays selected.
    static void Replace(QLineEdit* edit, const QString& typed) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
    }
    // Forms a path in the test's folder and creates nothing, so a test can also name a file that
    // does not exist.
    std::string File(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
    // The boxes answered by SetUp's hook, in the order they were shown.
    std::vector<ShownBox> m_boxes;
};

// One position, with degrees and minutes run together: 130.500 N is 1 degree 30.5 minutes, 1 +
// 30.5 / 60 = 1.50833333333, and 145.300 E is 1 + 45.3 / 60 = 1.755. The altitude is 545.4.
const std::string kLog = "$GPGGA,123519,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// Binary mode keeps the carriage returns that the expected texts contain. A file that cannot be
// opened reads as an empty string, so a document that was not written fails the content checks.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the program under test opens it.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(QtDesktopTest, TheWindowShowsTheTemplateWhereItPutsItWithTheDefaults) {
    RunProgram([&](DialogMirror& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ostrel"));
        EXPECT_TRUE(dialog.isModal());
        EXPECT_FALSE(dialog.windowIcon().isNull());
        const mfc::DialogTemplate* t = mfc::FindDialogTemplate(IDD_CONVERT_DIALOG);
        // The expected rectangles are worked out from the dialog's own base units, so the
        // comparison does not depend on the font or its size on the machine.
        const auto units = dialog.BaseUnits();
        EXPECT_EQ(dialog.size(), desktop::qt::ToPixels(t->rect, units).size());
        for (const mfc::ControlTemplate& c : t->controls) {
            // Labels share this one id, so looking them up by it could not tell one from another.
            // They are counted below instead.
            if (c.id == IDC_STATIC) {
                continue;
            }
            QWidget* widget = Widget(dialog, c.id);
            ASSERT_NE(widget, nullptr) << c.id;
            EXPECT_EQ(widget->geometry(), desktop::qt::ToPixels(c.rect, units)) << c.id;
        }
        EXPECT_EQ(dialog.findChildren<QLabel*>().size(), 8);
        EXPECT_EQ(Edit(dialog, IDC_INPUT_FILE)->text(), QString());
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text(), QString());
        EXPECT_EQ(Edit(dialog, IDC_RANGE)->text(), QStringLiteral("10000"));
        EXPECT_EQ(Edit(dialog, IDC_TILT)->text(), QStringLiteral("0"));
        EXPECT_EQ(Edit(dialog, IDC_HEADING)->text(), QStringLiteral("0"));
        EXPECT_TRUE(static_cast<QPushButton*>(Widget(dialog, IDOK))->isDefault());
        EXPECT_EQ(dialog.focusWidget(), Widget(dialog, IDOK));
        // The tab order is the template's.
        EXPECT_EQ(Widget(dialog, IDOK)->nextInFocusChain(), Widget(dialog, IDCANCEL));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(QtDesktopTest, TypingAndPastingFollowTheFieldsRules) {
    RunProgram([&](DialogMirror& dialog) {
        QLineEdit* input = Edit(dialog, IDC_INPUT_FILE);
        // Typing an input path also fills in the KML path, by adding ".kml" to the whole name: the
        // old extension stays.
        QTest::keyClicks(input, "/tmp/a.log");
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text(), QStringLiteral("/tmp/a.log.kml"));

        QLineEdit* tilt = Edit(dialog, IDC_TILT);
        // The field shows "0" after the first key, and the second would make "05"; the leading
        // zero is dropped. The cursor must then stand behind the 5, at position 1, so that a
        // further digit would follow it.
        Replace(tilt, "05");
        EXPECT_EQ(tilt->text(), QStringLiteral("5"));
        EXPECT_EQ(tilt->cursorPosition(), 1);
        Replace(tilt, "x9");  // letters cannot be typed into a number field
        EXPECT_EQ(tilt->text(), QStringLiteral("9"));

        QLineEdit* range = Edit(dialog, IDC_RANGE);
        QTest::keyClick(range, Qt::Key_A, Qt::ControlModifier);
        // A paste brings the letter in together with the digit, a way round the check on single
        // keys. What must remain is the 7.
        QApplication::clipboard()->setText(QStringLiteral("7x"));
        QTest::keyClick(range, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(range->text(), QStringLiteral("7"));
        QTest::keyClick(range, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("123456789"));
        QTest::keyClick(range, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(range->text(), QStringLiteral("1234567"));  // the limit holds for pastes
        // Deleting everything leaves "0" and not an empty field, so the field still holds a
        // number.
        QTest::keyClick(range, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(range, Qt::Key_Backspace);
        EXPECT_EQ(range->text(), QStringLiteral("0"));

        QTest::keyClick(tilt, Qt::Key_Return);  // Enter presses OK and ends the program
    });
}

TEST_F(QtDesktopTest, TheSystemMenuOpensTheAboutBoxAndOkReturnsWithTheFieldsUnchanged) {
    QStringList entries;
    bool aboutShown = false;
    RunProgram([&](DialogMirror& dialog) {
        Replace(Edit(dialog, IDC_HEADING), "123");
        auto& qt = desktop::qt::Qt();
        // Saved because the About box needs a hook of its own while the converter is still open,
        // and put back before the converter closes.
        auto converterHook = qt.onDialogShown;
        qt.onDialogShown = [&](QDialog& about) {
            if (about.objectName() != QStringLiteral("dialog100")) {
                return;
            }
            aboutShown = true;
            EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ostrel"));
            EXPECT_EQ(about.parentWidget(), &dialog);
            QTest::keyClick(&about, Qt::Key_Return);
        };
        // Queued before the key press below, which does not return while the menu is open. The
        // timer fires inside the menu's own event loop, when the popup can be found; code placed
        // after the key press would come too late.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                // Separators have no text of their own to compare, so they are noted as "-" and
                // the expected list can show where the groups divide.
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            menu->actions().last()->trigger();
            // Closing the menu lets the Alt+Space key press return, after which the test goes on
            // with the converter dialog.
            menu->close();
        });
        QTest::keyClick(&dialog, Qt::Key_Space, Qt::AltModifier);
        EXPECT_EQ(Edit(dialog, IDC_HEADING)->text(), QStringLiteral("123"));
        qt.onDialogShown = converterHook;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(entries, QStringList({"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-",
                                    "&Close", "-", "&About Ostrel..."}));
}

TEST_F(QtDesktopTest, TheWholeRoadFromTypedPathsToAllDone) {
    const std::string log = File("walk.log");
    WriteAll(log, kLog);
    RunProgram([&](DialogMirror& dialog) {
        QTest::keyClicks(Edit(dialog, IDC_INPUT_FILE), QString::fromStdString(log));
        Replace(Edit(dialog, IDC_TILT), "45");
        QTest::mouseClick(Widget(dialog, IDC_CONVERT), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Exactly one box: a conversion that works reports once and shows no error beside it.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "All done!");
    EXPECT_EQ(m_boxes[0].caption, "ostrel_qt_tests");
    // The exclamation icon of the Windows message box is Qt's Warning icon.
    EXPECT_EQ(m_boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(m_boxes[0].buttons, 1);
    const std::string kml = ReadAll(log + ".kml");
    EXPECT_NE(kml.find("\t\t\t\t<tilt>45</tilt>\r\n"), std::string::npos);
    // KML puts the longitude first, so the log's second coordinate, 1.755, leads, followed by the
    // latitude 1.50833333333, both with eleven decimals. The search includes the tabs and the CR
    // LF, so indentation and line ends are checked too.
    EXPECT_NE(kml.find("\t\t\t\t\t1.75500000000,1.50833333333,545.4\r\n"), std::string::npos);
}

TEST_F(QtDesktopTest, AFailedConversionShowsTheErrorBoxWithTheSystemsText) {
    RunProgram([&](DialogMirror& dialog) {
        // This log is never created, so opening it is what fails. The single box expected below
        // also shows that no "All done!" follows the error.
        QTest::keyClicks(Edit(dialog, IDC_INPUT_FILE), QString::fromStdString(File("none.log")));
        QTest::mouseClick(Widget(dialog, IDC_CONVERT), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes[0].text, "The system cannot find the file specified.");
    EXPECT_EQ(m_boxes[0].icon, QMessageBox::Information);
}

// The window's Convert button and ostrel-convert, each while the other writes one KML file: the
// second is refused with the sharing violation, and the first one's document is whole.
TEST_F(QtDesktopTest, TheDialogAndARunningOstrelConvertRefuseEachOthersKmlFile) {
    using testing_support::Outcome;
    using testing_support::PipeLog;
    using testing_support::RunConvert;
    const testing_support::TempDir dir;
    WriteAll(dir.File("a.log"), kLog);
    const std::string kml = dir.File("same.kml");
    // The input path has to be typed first, since typing it overwrites the KML field with its own
    // suggestion. Replace then puts the shared path there.
    const auto convertInTheWindow = [&](const std::string& log) {
        RunProgram([&](DialogMirror& dialog) {
            QTest::keyClicks(Edit(dialog, IDC_INPUT_FILE), QString::fromStdString(log));
            Replace(Edit(dialog, IDC_KML_FILE), QString::fromStdString(kml));
            QTest::mouseClick(Widget(dialog, IDC_CONVERT), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
    };
    const std::vector<testing_support::ExpectedPosition> position = {
        {"1.75500000000", "1.50833333333", "545.4"}};

    {
        // The command-line run reads its log from a pipe, so it stays in the middle of its work,
        // with the KML file open, until the test supplies the bytes.
        PipeLog log(dir.File("held.log"));
        // RunConvert gives its result only when the program has ended, and that cannot happen
        // before `Finish` below, so it needs a thread of its own.
        auto run = std::async(std::launch::async, [&] {
            return RunConvert(dir, {"-o", "same.kml", "held.log"});
        });
        // Without this wait the window could open the KML file first, and the wrong side would be
        // refused.
        log.WaitUntilHeld(kml);
        convertInTheWindow(dir.File("a.log"));
        // Must come before `run.get()`: the other program cannot end until its log is complete,
        // and the test would wait for it forever.
        log.Finish(kLog);
        const Outcome ran = run.get();
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        // The full comparison shows that the window's refused attempt neither emptied nor changed
        // the file. The document is named after the log as it was given: "held.log" here, the full
        // path in the second half.
        EXPECT_EQ(ReadAll(kml), testing_support::ExpectedDocument("held.log", position));
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes[0].text,
              "The process cannot access the file because it is being used by another process.");

    // Drops the error box of the first half, so that the count at the end covers the second half
    // alone.
    m_boxes.clear();
    {
        // The window reads no pipe: its run is held from within while the other one tries.
        Outcome refused;
        // The callback runs the command-line program while the window's conversion is under way,
        // and keeps its outcome for the checks after the dialog has closed.
        testing_support::CHeldDlg held([&] {
            refused = RunConvert(dir, {"-o", "same.kml", "a.log"});
        });
        bool ran = false;
        // RunProgram is no use here, as it starts the program's own dialog through theApp. The
        // same hook is set up by hand for the held dialog, which DoModal shows below.
        desktop::qt::Qt().onDialogShown = [&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("dialog102") && !ran) {
                ran = true;
                QTest::keyClicks(Edit(dialog, IDC_INPUT_FILE),
                                 QString::fromStdString(dir.File("a.log")));
                Replace(Edit(dialog, IDC_KML_FILE), QString::fromStdString(kml));
                QTest::mouseClick(Widget(dialog, IDC_CONVERT), Qt::LeftButton);
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        };
        held.DoModal();
        EXPECT_TRUE(ran);
        // The command-line program reports the refusal by exit code 1 and a line on its error
        // output, which names the KML file as it was given, without the folder.
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err,
                  "ostrel-convert: same.kml: The process cannot access the file because it is "
                  "being used by another process.\n");
        EXPECT_EQ(ReadAll(kml), testing_support::ExpectedDocument(dir.File("a.log"), position));
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "All done!");
}

TEST_F(QtDesktopTest, FieldsAndBrowseButtonsHaveTheNamesAScreenReaderReads) {
    RunProgram([&](DialogMirror& dialog) {
        const struct {
            int id;
            const char* name;
            const char* label;  // the buddy, for an edit field
        } controls[] = {
            {IDC_INPUT_FILE, "Input file", "Input file :"},
            {IDC_KML_FILE, "KML file", "KML file :"},
            {IDC_RANGE, "Range", "Range :"},
            {IDC_TILT, "Tilt", "Tilt :"},
            {IDC_HEADING, "Heading", "Heading :"},
            {IDC_INPUT_BROWSE, "Browse for the input file", nullptr},
            {IDC_KML_BROWSE, "Browse for the KML file", nullptr},
        };
        for (const auto& c : controls) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(Widget(dialog, c.id));
            ASSERT_NE(accessible, nullptr) << c.name;
            EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), c.name);
            if (c.label == nullptr) {
                // Both browse buttons show the same text, so without a separate accessible name a
                // listener could not tell them apart.
                EXPECT_EQ(static_cast<QPushButton*>(Widget(dialog, c.id))->text(), ".../");
                continue;
            }
            bool buddyFound = false;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->text() == QString::fromUtf8(c.label)) {
                    // A label's buddy is the control it stands for. If no label has the expected
                    // text, `buddyFound` stays false and the check below fails as well.
                    buddyFound = label->buddy() == Widget(dialog, c.id);
                }
            }
            EXPECT_TRUE(buddyFound) << c.label;
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
}

TEST_F(QtDesktopTest, TheFileDialogOffersTheThreeFiltersAndTakesAnExistingFile) {
    const std::string log = File("track");  // no extension: "All" must still list it
    WriteAll(log, kLog);
    QStringList filters;
    QString selectedFilter;
    RunProgram([&](DialogMirror& dialog) {
        // The values are copied into locals of the test, because they are compared after the
        // program has ended.
        desktop::qt::Qt().onFileDialog = [&](QFileDialog& files) {
            filters = files.nameFilters();
            selectedFilter = files.selectedNameFilter();
            EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
            // With this flag off, a pattern such as *.TXT also matches a name ending in .txt.
            EXPECT_FALSE(files.filter().testFlag(QDir::CaseSensitive));
            EXPECT_EQ(files.parentWidget(), &dialog);
            files.selectFile(QString::fromStdString(log));
            // QFileDialog declares `accept` protected, while QDialog has it public. The call
            // through the base class compiles and, being virtual, still runs the file dialog's own
            // version.
            static_cast<QDialog&>(files).accept();  // as the Open button does
        };
        QTest::mouseClick(Widget(dialog, IDC_INPUT_BROWSE), Qt::LeftButton);
        EXPECT_EQ(Edit(dialog, IDC_INPUT_FILE)->text().toStdString(), log);
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text().toStdString(), log + ".kml");

        // The KML field held the suggested path until now. Cancelling its file dialog leaves it
        // empty and does not bring the earlier text back.
        desktop::qt::Qt().onFileDialog = [](QFileDialog& files) { files.reject(); };
        QTest::mouseClick(Widget(dialog, IDC_KML_BROWSE), Qt::LeftButton);
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text(), QString());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(filters, QStringList({"All (*)", "Text (*.TXT)", "Kml (*.KML)"}));
    EXPECT_EQ(selectedFilter, QStringLiteral("All"));  // shown without its pattern
}

// The KML file's dialog saves: it takes a name that is new, and asks before it names an
// existing file (a log picked there by mistake is not replaced unasked).
TEST_F(QtDesktopTest, TheKmlFileDialogTakesANewNameAndAsksBeforeAnExistingOne) {
    const std::string log = File("drive.log");
    WriteAll(log, kLog);
    const std::string fresh = File("drive.kml");
    QString question;
    bool openAfterNo = false;
    RunProgram([&](DialogMirror& dialog) {
        desktop::qt::Qt().onFileDialog = [&](QFileDialog& files) {
            EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(files.fileMode(), QFileDialog::AnyFile);
            files.selectFile(QString::fromStdString(fresh));
            static_cast<QDialog&>(files).accept();  // as the Save button does
        };
        QTest::mouseClick(Widget(dialog, IDC_KML_BROWSE), Qt::LeftButton);
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text().toStdString(), fresh);

        desktop::qt::Qt().onFileDialog = [&](QFileDialog& files) {
            const auto answer = [&](QMessageBox::StandardButton button) {
                // The question appears inside `accept`, which does not return before it is
                // answered, so the click is queued ahead of the call. `files` as context drops the
                // timer if the dialog goes first, and `button` is copied because the parameter is
                // gone by the time the timer fires.
                QTimer::singleShot(0, &files, [&files, &question, button] {
                    auto* box = files.findChild<QMessageBox*>();
                    ASSERT_NE(box, nullptr);
                    question = box->text();
                    box->button(button)->click();
                });
            };
            files.selectFile(QString::fromStdString(log));
            answer(QMessageBox::No);
            static_cast<QDialog&>(files).accept();  // as the Save button does
            // After No, the file dialog must still be open so that another name can be chosen. The
            // second round answers Yes and closes it.
            openAfterNo = files.isVisible();
            answer(QMessageBox::Yes);
            static_cast<QDialog&>(files).accept();  // as the Save button does
        };
        QTest::mouseClick(Widget(dialog, IDC_KML_BROWSE), Qt::LeftButton);
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text().toStdString(), log);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(ReadAll(log), kLog);  // choosing it wrote nothing
}

// What a drag of `data` onto the window did: whether it was taken on entering, and on the drop.
std::pair<bool, bool> Drop(QDialog& dialog, const QMimeData& data) {
    const QPointF inside(20, 20);
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    // The drop is sent even when the entering drag was refused, so the drop handler's own check is
    // tested as well. Both events go straight to the dialog and are handled before sendEvent
    // returns, so their flags are final. They only point to `data`, which must outlive them.
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}

// A log dropped on the window is its input file, as if picked there; of several, the first,
// with a box that says so. Text and web addresses are no logs.
TEST_F(QtDesktopTest, ALogDroppedOnTheWindowIsItsInputFile) {
    // Neither log is written to disk: the test is about the path that reaches the field, and no
    // conversion is started.
    const std::string log = File("drive.log");
    const std::string other = File("ride.log");
    RunProgram([&](DialogMirror& dialog) {
        EXPECT_TRUE(dialog.acceptDrops());
        QMimeData text;
        text.setText(QStringLiteral("drive.log"));
        EXPECT_EQ(Drop(dialog, text), std::make_pair(false, false));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.invalid/drive.log"))});
        EXPECT_EQ(Drop(dialog, web), std::make_pair(false, false));
        EXPECT_EQ(Edit(dialog, IDC_INPUT_FILE)->text(), QString());

        QMimeData one;
        one.setUrls({QUrl::fromLocalFile(QString::fromStdString(log))});
        EXPECT_EQ(Drop(dialog, one), std::make_pair(true, true));
        EXPECT_EQ(Edit(dialog, IDC_INPUT_FILE)->text().toStdString(), log);
        EXPECT_EQ(Edit(dialog, IDC_KML_FILE)->text().toStdString(), log + ".kml");
        EXPECT_TRUE(m_boxes.empty());

        QMimeData two;
        // The field already holds drive.log, so ride.log is put first: only a real change of the
        // field to the first address passes the check.
        two.setUrls({QUrl::fromLocalFile(QString::fromStdString(other)),
                     QUrl::fromLocalFile(QString::fromStdString(log))});
        Drop(dialog, two);
        EXPECT_EQ(Edit(dialog, IDC_INPUT_FILE)->text().toStdString(), other);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "The window converts one log at a time: it takes " + other +
                                   ".\nostrel-convert converts several logs, each into its own "
                                   "document or with --merge into one.");
}

// The names the file dialog lists in its folder under the given filter, once it has read them.
QStringList ListedNames(QFileDialog& files, const QString& filter, int expected) {
    files.selectNameFilter(filter);
    // Qt's own file dialog gives its list this object name. The system's native dialog would have
    // no such child.
    auto* view = files.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    // Called again and again while waiting, so it starts from an empty list and asks for the
    // folder's index anew. It stops on the number of names alone; the callers compare the names
    // themselves. Sorting removes the order of the view, and puts capitals before small letters.
    const auto read = [&] {
        names.clear();
        const QModelIndex folder = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(folder); ++row) {
            names << view->model()->index(row, 0, folder).data().toString();
        }
        names.sort();
        return names.size() == expected;
    };
    // The model reads the folder on a thread of its own: wait for its answer, not for a time.
    EXPECT_TRUE(QTest::qWaitFor(read, 5000))
        << filter.toStdString() << ": " << names.join(QLatin1Char(' ')).toStdString();
    return names;
}

TEST_F(QtDesktopTest, FilePatternsIgnoreLetterCaseAndAllListsEveryFile) {
    for (const char* name : {"a.txt", "B.TXT", "c.Kml", "noext"}) {
        WriteAll(File(name), kLog);
    }
    QStringList all;
    QStringList text;
    QStringList kml;
    RunProgram([&](DialogMirror& dialog) {
        desktop::qt::Qt().onFileDialog = [&](QFileDialog& files) {
            files.setDirectory(QString::fromStdString(m_dir.string()));
            // Folders stay listed under every filter, so `home` and `config` add two each time: 4
            // files + 2 = 6, then a.txt and B.TXT + 2 = 4, then c.Kml + 2 = 3.
            all = ListedNames(files, QStringLiteral("All (*)"), 6);  // with home and config
            text = ListedNames(files, QStringLiteral("Text (*.TXT)"), 4);
            kml = ListedNames(files, QStringLiteral("Kml (*.KML)"), 3);
            files.reject();
        };
        QTest::mouseClick(Widget(dialog, IDC_INPUT_BROWSE), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(all, QStringList({"B.TXT", "a.txt", "c.Kml", "config", "home", "noext"}));
    EXPECT_EQ(text, QStringList({"B.TXT", "a.txt", "config", "home"}));
    EXPECT_EQ(kml, QStringList({"c.Kml", "config", "home"}));
}

TEST_F(QtDesktopTest, TheBusyCursorGivesWayToAMessageBox) {
    auto& qt = desktop::qt::Qt();
    // A marker that is neither null nor ever followed. If the hook did not run, the marker would
    // remain and the check for null below would fail.
    const QCursor* duringBox = reinterpret_cast<const QCursor*>(1);
    // Takes the place of the fixture's hook, so this box is not added to `m_boxes`. The cursor has
    // to be read before the click closes the box.
    qt.onMessageBox = [&](QMessageBox& box) {
        duringBox = QApplication::overrideCursor();
        box.button(QMessageBox::Ok)->click();
    };
    qt.SetBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    qt.ShowMessageBox({nullptr, "All done!", "ostrel", MB_OK | MB_ICONEXCLAMATION});
    EXPECT_EQ(duringBox, nullptr);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack. Finding none after a single call shows that the
    // message box put back exactly the one it had taken away.
    qt.SetBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
