/*
 * Shows the window layer's dialogs, message boxes and file dialogs as Qt widgets. RunModal gives a
 * dialog a mirror widget and an event loop, both entered in maps under the layer's window while
 * the dialog runs; the calls that end, update or move a dialog look it up there and do nothing
 * when it has no entry. Message boxes and file dialogs use the mirrors to find their parent widget
 * and to hand the focus back afterwards. A busy count shared by SetBusy and the two box calls
 * governs a single wait cursor.
 */
#include "platform/desktop/qt/QtDesktop.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <climits>
#include <memory>

#include "platform/desktop/qt/DialogMirror.h"
#include "platform/desktop/qt/TextBytes.h"
#include "platform/mfc/Window.h"

namespace desktop::qt {

namespace {

// Qt's application object needs an argc and argv that outlive it.
int applicationArgc = 1;
// Stays as it is when the link to the program cannot be read; otherwise EnsureApplication
// overwrites it with the program's path.
char applicationName[PATH_MAX] = "ostrel";
char* applicationArgv[] = {applicationName, nullptr};

void EnsureApplication() {
    if (QApplication::instance() != nullptr) {
        return;
    }
    // readlink writes no terminating NUL, so one byte of the buffer is kept back for it. On
    // failure the length is -1 and the default name remains.
    const ssize_t length = readlink("/proc/self/exe", applicationName, sizeof applicationName - 1);
    if (length > 0) {
        applicationName[length] = '\0';
    }
    // Never destroyed: Qt's application object must not end among the static destructors.
    static const auto* application = new QApplication(applicationArgc, applicationArgv);
    static_cast<void>(application);
}

QMessageBox::Icon IconFor(UINT type) {
    // The icon is a field of the type's bits, not a set of flags, so it is masked out and compared
    // whole: in the Windows numbering the exclamation mark (0x30) contains the bits of both the
    // hand (0x10) and the question mark (0x20).
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The system's texts end in a line break; a box shows none.
QString BoxText(const std::string& text) {
    QString shown = ToQString(text);
    while (shown.endsWith(QLatin1Char('\n')) || shown.endsWith(QLatin1Char('\r'))) {
        shown.chop(1);
    }
    return shown;
}

// A Windows pattern for Qt: "*.*" is every file, with or without an extension.
QString QtPattern(const std::string& pattern) {
    return pattern == "*.*" ? QStringLiteral("*") : ToQString(pattern);
}

}  // namespace

QtDesktop::QtDesktop() {
    EnsureApplication();
    // The program stores nothing: Qt's file dialog would keep its history in the user's
    // settings, so user settings go where no file can ever be made.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope,
                           QStringLiteral("/dev/null/ostrel-keeps-no-settings"));
    }
}

QtDesktop::~QtDesktop() = default;

DialogMirror* QtDesktop::MirrorOf(HWND dialog) const {
    const auto it = m_mirrors.find(dialog);
    return it != m_mirrors.end() ? it->second : nullptr;
}

QWidget* QtDesktop::ParentFor(HWND owner) const {
    // Climbs from a control or an unmirrored window to the nearest window with a mirror, so a box
    // asked for by a button hangs on the button's dialog. When the climb ends at null, the active
    // modal widget serves, and that may be null too.
    while (owner != nullptr && MirrorOf(owner) == nullptr) {
        owner = owner->Parent();
    }
    if (owner != nullptr) {
        return MirrorOf(owner);
    }
    return QApplication::activeModalWidget();
}

void QtDesktop::GiveFocusBack(QWidget* parent) const {
    // Compares pointers without following `parent`, so null or a widget that is not a mirror
    // simply matches nothing.
    for (const auto& [dialog, mirror] : m_mirrors) {
        if (mirror == parent) {
            mirror->TakeFocusBack();
        }
    }
}

int QtDesktop::ShowMessageBox(const MessageBoxRequest& request) {
    QWidget* parent = ParentFor(request.owner);
    QMessageBox box(IconFor(request.type), ToQString(request.caption), BoxText(request.text),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    if (onMessageBox) {
        // The zero timer fires once exec runs the event loop, when the box is up. With the box as
        // its context, the call is dropped if the box is gone first.
        QTimer::singleShot(0, &box, [this, &box] { onMessageBox(box); });
    }
    // A box over a long command shows the ordinary cursor while it waits for the user.
    if (m_busy > 0) {
        QApplication::restoreOverrideCursor();
    }
    box.exec();
    GiveFocusBack(parent);
    // SetBusy keeps one override cursor however high the count is, so the one restore before exec
    // and the one set here balance.
    if (m_busy > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return IDOK;
}

std::optional<std::string> QtDesktop::ChooseFile(const FileDialogRequest& request) {
    QWidget* parent = ParentFor(request.owner);
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before replacing a file unless told not to, so the request's flag goes in
        // inverted.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);  // only an existing file can be picked
    }
    // Patterns match without regard to letter case, as on Windows.
    dialog.setFilter((dialog.filter() | QDir::AllEntries | QDir::AllDirs) & ~QDir::CaseSensitive);
    QStringList filters;
    for (const FileFilter& filter : request.filters) {
        // Qt takes the pattern from the closing parentheses: the name "Text" with "*.txt" becomes
        // "Text (*.txt)".
        filters << ToQString(filter.name) + QStringLiteral(" (") + QtPattern(filter.pattern) +
                       QLatin1Char(')');
    }
    dialog.setNameFilters(filters);
    if (request.selectedFilter < static_cast<std::size_t>(filters.size())) {
        dialog.selectNameFilter(filters.at(static_cast<qsizetype>(request.selectedFilter)));
    }
    if (onFileDialog) {
        QTimer::singleShot(0, &dialog, [this, &dialog] { onFileDialog(dialog); });
    }
    if (m_busy > 0) {
        QApplication::restoreOverrideCursor();
    }
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    GiveFocusBack(parent);
    if (m_busy > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!chosen) {
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(dialog.selectedFiles().constFirst());
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

void QtDesktop::RunModal(mfc::Window& dialog, HWND owner) {
    QWidget* parent = ParentFor(owner);
    auto mirror = std::make_unique<DialogMirror>(&dialog, parent);
    // Entered before the widget is shown, so that a layer call made while it is being shown
    // already finds the mirror.
    m_mirrors[&dialog] = mirror.get();
    QEventLoop loop;
    m_loops[&dialog] = &loop;
    mirror->show();
    mirror->activateWindow();
    mirror->FocusLayerFocus();
    if (onDialogShown) {
        DialogMirror* shown = mirror.get();
        QTimer::singleShot(0, shown, [this, shown] { onDialogShown(*shown); });
    }
    // A quit sent to a loop that is not yet running is lost, so an end requested before this point
    // has to be seen here, or exec would wait with nobody left to stop it.
    if (!dialog.endRequested) {
        loop.exec(QEventLoop::DialogExec);
    }
    // The maps hold plain pointers to objects that die with this call, so the entries go first; a
    // later EndModal or TextChanged for this dialog then finds nothing.
    m_loops.erase(&dialog);
    m_mirrors.erase(&dialog);
    mirror->hide();
    GiveFocusBack(parent);
}

void QtDesktop::EndModal(mfc::Window& dialog) {
    if (const auto it = m_loops.find(&dialog); it != m_loops.end()) {
        // This only asks the loop to stop. RunModal removes the entries and hides the mirror once
        // its exec has returned.
        it->second->quit();
    }
}

void QtDesktop::TextChanged(mfc::Window& window) {
    // A control has no mirror of its own, so its text goes to the mirror of its parent; a dialog's
    // title goes to the dialog's own.
    HWND dialog = window.Kind() == mfc::WindowKind::Dialog ? &window : window.Parent();
    if (DialogMirror* mirror = MirrorOf(dialog)) {
        mirror->ShowLayerText(&window);
    }
}

void QtDesktop::WindowStateChanged(mfc::Window& window) {
    if (DialogMirror* mirror = MirrorOf(&window)) {
        mirror->ShowLayerState();
    }
}

void QtDesktop::MoveOrSize(mfc::Window& window, UINT command) {
    DialogMirror* mirror = MirrorOf(&window);
    if (mirror != nullptr && command == SC_MOVE && mirror->windowHandle() != nullptr) {
        mirror->windowHandle()->startSystemMove();
    }
}

void QtDesktop::SetBusy(bool busy) {
    if (busy) {
        // Only the steps from 0 to 1 and back touch the cursor: true, true, false, false counts 1,
        // 2, 1, 0, setting it at the first call and restoring it at the last. A surplus false at 0
        // changes nothing.
        if (m_busy++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
}

QtDesktop& Qt() {
    static QtDesktop desktop;
    return desktop;
}

}  // namespace desktop::qt

namespace desktop {
Desktop& Current() {
    return qt::Qt();
}
}  // namespace desktop
