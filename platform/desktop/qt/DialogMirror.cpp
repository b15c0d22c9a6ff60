/*
 * Builds Qt widgets from a dialog of the window layer and keeps the two in step. The layer holds
 * the state: user events become mfc::input calls, and the ShowLayer methods copy the outcome back
 * into the widgets. The constructor fills m_widgets, the map from control to widget that naming,
 * text and focus updates look things up in. The dialog and its controls are held as plain handles,
 * so they must stay alive as long as events can reach the mirror.
 */
#include "platform/desktop/qt/DialogMirror.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop/qt/EditMirror.h"
#include "platform/desktop/qt/IconImages.h"
#include "platform/desktop/qt/TextBytes.h"
#include "platform/mfc/UserInput.h"
#include "platform/mfc/Window.h"

namespace desktop::qt {

namespace {

Qt::WindowFlags FlagsFor(HWND dialog) {
    // CustomizeWindowHint turns off Qt's default title bar hints, so each part of the frame has to
    // be asked for below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (dialog->HasStyle(WS_CAPTION)) {
        flags |= Qt::WindowTitleHint;
    }
    if (dialog->HasStyle(WS_SYSMENU)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Only a popup window with a system menu has the minimise and maximise boxes.
        if (dialog->HasStyle(WS_MINIMIZEBOX)) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (dialog->HasStyle(WS_MAXIMIZEBOX)) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    return flags;
}

}  // namespace

DialogMirror::DialogMirror(HWND dialog, QWidget* parent)
    : QDialog(parent, FlagsFor(dialog)), m_dialog(dialog) {
    setObjectName(QStringLiteral("dialog%1").arg(dialog->Id()));
    setWindowTitle(ToQString(dialog->Text()));
    setModal(true);
    // The order matters from here: the units are measured from the font, BuildControls places
    // widgets by those units, and NameControls needs the finished widget map.
    const QFont font = DialogFont(dialog->fontPointSize);
    setFont(font);
    m_units = BaseUnitsOf(font);
    BuildControls();
    NameControls();
    setFixedSize(ToPixels(dialog->templateRect, m_units).size());
    ShowLayerState();
}

void DialogMirror::BuildControls() {
    // The last tab stop so far. setTabOrder links only two widgets, so the chain is built pair by
    // pair in the order of the children.
    QWidget* previous = nullptr;
    for (const auto& child : m_dialog->Children()) {
        const HWND control = child.get();
        QWidget* widget = nullptr;
        switch (control->Kind()) {
            case mfc::WindowKind::Edit:
                widget = new EditMirror(control, this);
                break;
            case mfc::WindowKind::Button: {
                auto* button = new QPushButton(ToQString(control->Text()), this);
                // A push button in a QDialog is auto-default unless told otherwise, and would
                // become the default when focused. Only the template's choice counts here.
                button->setAutoDefault(false);
                // The low four bits are the button's type, a number and not flags, so they are
                // compared whole: 0x50010001 gives 1, BS_DEFPUSHBUTTON.
                button->setDefault((control->Style() & 0x0F) == BS_DEFPUSHBUTTON);
                connect(button, &QPushButton::clicked, this,
                        [control] { mfc::input::ClickButton(control); });
                widget = button;
                break;
            }
            case mfc::WindowKind::Static:
            case mfc::WindowKind::Dialog: {
                auto* label = new QLabel(this);
                // For a static control the type is the low five bits: 0x50000003 gives 3, SS_ICON.
                if ((control->Style() & 0x1F) == SS_ICON) {
                    label->setPixmap(IconPixmap(control->bigIcon, 32));
                } else {
                    // Otherwise QLabel guesses the format, and a text that looks like HTML would
                    // lose its tags.
                    label->setTextFormat(Qt::PlainText);
                    label->setText(ToQString(control->Text()));
                }
                widget = label;
                break;
            }
        }
        // The mirror has to see Alt+Space and focus changes before the control does; eventFilter
        // handles both.
        widget->installEventFilter(this);
        widget->setObjectName(QStringLiteral("control%1").arg(control->Id()));
        widget->setGeometry(ToPixels(control->templateRect, m_units));
        widget->setVisible(control->HasStyle(WS_VISIBLE));
        const bool tabStop = control->HasStyle(WS_TABSTOP);
        // NoFocus also keeps a mouse click from moving the focus to the control.
        widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
        if (tabStop) {
            if (previous != nullptr) {
                setTabOrder(previous, widget);
            }
            previous = widget;
        }
        m_widgets[control] = widget;
    }
}

namespace {

// True when the vertical extents overlap. Edges that only touch do not count: 10 to 24 and 24 to
// 38 are two rows, because 24 < 24 fails.
bool SameRow(const RECT& a, const RECT& b) {
    return a.top < b.bottom && b.top < a.bottom;
}

// The control of `kind` on the row of `rect` that ends nearest to its left edge.
HWND LeftNeighbour(HWND dialog, const RECT& rect, mfc::WindowKind kind) {
    // For a left edge of 100, neighbours ending at 40 and 90 give the one at 90, and one ending at
    // 104 is passed over. On a tie the earlier child wins; without a match the result is null.
    HWND nearest = nullptr;
    for (const auto& child : dialog->Children()) {
        const RECT& r = child->templateRect;
        if (child->Kind() == kind && SameRow(r, rect) && r.right <= rect.left &&
            (nearest == nullptr || r.right > nearest->templateRect.right)) {
            nearest = child.get();
        }
    }
    return nearest;
}

// "Input file :" and "&Range:" as a screen reader says them: "Input file", "Range".
QString LabelName(const std::string& text) {
    QString name = ToQString(text).remove(QLatin1Char('&')).trimmed();
    // Trimming again after each colon lets the loop reach one that stands behind a space, as in
    // "Range : :".
    while (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
        name = name.trimmed();
    }
    return name;
}

// False for an empty text too, so a button without any caption also counts as wordless.
bool HasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

}  // namespace

void DialogMirror::NameControls() {
    for (const auto& child : m_dialog->Children()) {
        const HWND control = child.get();
        if (control->Kind() != mfc::WindowKind::Edit) {
            continue;
        }
        const HWND label = LeftNeighbour(m_dialog, control->templateRect, mfc::WindowKind::Static);
        // Without a label on the row, LeftNeighbour gives null. The map has no null key, so
        // WidgetOf and the cast give null as well, and the field is left unnamed.
        auto* labelWidget = dynamic_cast<QLabel*>(WidgetOf(label));
        if (labelWidget == nullptr) {
            continue;
        }
        const QString name = LabelName(label->Text());
        labelWidget->setBuddy(WidgetOf(control));
        WidgetOf(control)->setAccessibleName(name);
        // A word of capitals ("KML") keeps them; "Input" becomes "input".
        const QString first = name.section(QLatin1Char(' '), 0, 0);
        const QString inSentence =
            first == first.toUpper() ? name : name.left(1).toLower() + name.mid(1);
        for (const auto& other : m_dialog->Children()) {
            QWidget* button = WidgetOf(other.get());
            // The button must have this very field as its nearest one to the left, so with two
            // fields on a row each button is named after its own.
            if (other->Kind() == mfc::WindowKind::Button && !HasLetters(ToQString(other->Text())) &&
                LeftNeighbour(m_dialog, other->templateRect, mfc::WindowKind::Edit) == control) {
                button->setAccessibleName(QStringLiteral("Browse for the ") + inSentence);
            }
        }
    }
}

// Null for a control that has no widget, for the dialog itself and for a null handle; callers rely
// on this instead of checking first.
QWidget* DialogMirror::WidgetOf(HWND control) const {
    const auto it = m_widgets.find(control);
    return it != m_widgets.end() ? it->second : nullptr;
}

void DialogMirror::ShowLayerText(HWND control) {
    // The dialog is not in the widget map, so it is told apart before any lookup.
    if (control == m_dialog) {
        setWindowTitle(ToQString(m_dialog->Text()));
    } else if (auto* edit = dynamic_cast<EditMirror*>(WidgetOf(control))) {
        edit->ShowLayerText();
    } else if (auto* button = dynamic_cast<QPushButton*>(WidgetOf(control))) {
        button->setText(ToQString(control->Text()));
    } else if (auto* label = dynamic_cast<QLabel*>(WidgetOf(control))) {
        label->setText(ToQString(control->Text()));
    }
}

void DialogMirror::ShowLayerState() {
    // setWindowState can call changeEvent before it returns. The flag keeps that change from going
    // back to the layer as if the user had made it.
    m_applyingLayerState = true;
    if (m_dialog->bigIcon != nullptr || m_dialog->smallIcon != nullptr) {
        setWindowIcon(
            WindowIcon(m_dialog->bigIcon != nullptr ? m_dialog->bigIcon : m_dialog->smallIcon));
    }
    // Only these two bits are replaced; others, such as the active state, are kept. Minimised wins
    // when the layer has both set.
    Qt::WindowStates states = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (m_dialog->minimized) {
        states |= Qt::WindowMinimized;
    } else if (m_dialog->maximized) {
        states |= Qt::WindowMaximized;
    }
    if (states != windowState()) {
        setWindowState(states);
    }
    setAcceptDrops(m_dialog->acceptsFiles);
    m_applyingLayerState = false;
}

namespace {

// The local files that a drag carries, as the system names them; none when it carries
// anything else (text, a web address).
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            // One foreign entry rejects the whole drag: two files and a web address give an empty
            // list, not two files.
            return {};
        }
        // Bytes in the encoding of the file system, since the layer works with byte strings.
        const QByteArray path = QFile::encodeName(url.toLocalFile());
        files.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    }
    return files;
}

}  // namespace

// Qt delivers the drop only if the enter event was accepted, so the content is already checked
// here.
void DialogMirror::dragEnterEvent(QDragEnterEvent* event) {
    if (m_dialog->acceptsFiles && !DroppedFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void DialogMirror::dropEvent(QDropEvent* event) {
    // The layer has the last word: the drop is accepted only if DropFiles returns true.
    if (mfc::input::DropFiles(m_dialog, DroppedFiles(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void DialogMirror::FocusLayerFocus() {
    // With no focus in the layer the lookup gives null, and Qt's focus stays where it is.
    if (QWidget* widget = WidgetOf(m_dialog->focus)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void DialogMirror::TakeFocusBack() {
    // A dialog hidden in the meantime must not be raised or take the focus from another window.
    if (!isVisible()) {
        return;
    }
    raise();
    activateWindow();
    FocusLayerFocus();
}

void DialogMirror::PopUpSystemMenu(const QPoint& globalPosition) {
    QMenu menu(this);
    for (const mfc::MenuItem& item : m_dialog->systemMenu) {
        if ((item.flags & MF_SEPARATOR) != 0) {
            menu.addSeparator();
            continue;
        }
        // A tab parts label and shortcut: "Close\tAlt+F4" splits at 5 into "Close" and "Alt+F4".
        // Without a tab, substr with npos takes the whole text as the label.
        const auto tab = item.text.find('\t');
        QAction* action = menu.addAction(ToQString(item.text.substr(0, tab)));
        if (tab != std::string::npos) {
            action->setShortcut(QKeySequence(ToQString(item.text.substr(tab + 1))));
        }
        // Neither minimised nor maximised: there is nothing to restore, so SC_RESTORE is greyed.
        const bool resting = !m_dialog->minimized && !m_dialog->maximized;
        switch (item.command) {
            case SC_RESTORE:
                action->setEnabled(!resting);
                break;
            case SC_SIZE:
                action->setEnabled(false);  // a fixed dialog frame
                break;
            case SC_MINIMIZE:
                action->setEnabled(!m_dialog->minimized);
                break;
            case SC_MAXIMIZE:
                action->setEnabled(!m_dialog->maximized);
                break;
            default:
                break;
        }
        // Copied for the lambda, which then depends neither on the loop's reference nor on the
        // menu entry behind it.
        const HWND dialog = m_dialog;
        const UINT command = item.command;
        connect(action, &QAction::triggered, this,
                [dialog, command] { mfc::input::SystemCommand(dialog, command); });
    }
    // Blocks until the menu is closed, which is why the focus is fetched back only afterwards.
    menu.exec(globalPosition);
    TakeFocusBack();
}

namespace {

bool IsAltSpace(const QKeyEvent& key) {
    return key.key() == Qt::Key_Space && key.modifiers() == Qt::AltModifier;
}

}  // namespace

// Returning true ends the event here; events that reach the last line go on to the control as
// usual.
bool DialogMirror::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed here, so that no shortcut of the control's takes it either.
            if (IsAltSpace(*static_cast<QKeyEvent*>(event))) {
                // An accepted override makes Qt send the key as an ordinary KeyPress, which the
                // next case turns into the menu.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsAltSpace(*key)) {
                // The release of this Space would click a focused button that never saw
                // its press; a Space pressed later is the user's own again.
                m_swallowSpaceRelease = true;
                PopUpSystemMenu(mapToGlobal(QPoint(0, 0)));
                return true;
            }
            // The open menu may have received the release, leaving the flag set. A plain press
            // clears it, so that its own release still clicks the button.
            if (key->key() == Qt::Key_Space) {
                m_swallowSpaceRelease = false;
            }
            break;
        }
        case QEvent::KeyRelease:
            if (m_swallowSpaceRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
                m_swallowSpaceRelease = false;
                return true;
            }
            break;
        case QEvent::FocusIn:
            // The map is keyed by control, so the widget is found by a search. The event is not
            // consumed, and the widget still draws its focus.
            for (const auto& [control, widget] : m_widgets) {
                if (widget == watched) {
                    mfc::input::SetFocus(control);
                }
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the keys that the focused widget did not use. Enter and Escape must not reach QDialog,
// which would click its default button or close the dialog without asking the layer.
void DialogMirror::keyPressEvent(QKeyEvent* event) {
    using mfc::input::Key;
    // With no focused control the dialog itself receives the key.
    const HWND focus = m_dialog->focus != nullptr ? m_dialog->focus : m_dialog;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mfc::input::PressKey(focus, Key::Enter);
            return;
        case Qt::Key_Escape:
            mfc::input::PressKey(focus, Key::Escape);
            return;
        case Qt::Key_Space:
            // For the case where the dialog itself has the Qt focus; the event filter watches only
            // the controls.
            if (event->modifiers() == Qt::AltModifier) {
                PopUpSystemMenu(mapToGlobal(QPoint(0, 0)));
                return;
            }
            break;
        case Qt::Key_F4:
            if (event->modifiers() == Qt::AltModifier) {
                mfc::input::SystemCommand(m_dialog, SC_CLOSE);
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

void DialogMirror::closeEvent(QCloseEvent* event) {
    // The window manager's close box: the layer decides, as for SC_CLOSE.
    if (!m_dialog->endRequested) {
        event->ignore();
        mfc::input::SystemCommand(m_dialog, SC_CLOSE);
        return;
    }
    QDialog::closeEvent(event);
}

void DialogMirror::contextMenuEvent(QContextMenuEvent* event) {
    PopUpSystemMenu(event->globalPos());
}

void DialogMirror::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_applyingLayerState) {
        return;
    }
    // The window manager minimised, maximised or restored the window: tell the layer as the
    // system command it stands for.
    const bool minimized = (windowState() & Qt::WindowMinimized) != 0;
    const bool maximized = (windowState() & Qt::WindowMaximized) != 0;
    // A state the layer already has is not reported. When a window minimised from maximised comes
    // back, minimized is false and maximized true, so the layer gets SC_MAXIMIZE, not SC_RESTORE.
    if (minimized != m_dialog->minimized || maximized != m_dialog->maximized) {
        mfc::input::SystemCommand(m_dialog, minimized   ? SC_MINIMIZE
                                            : maximized ? SC_MAXIMIZE
                                                        : SC_RESTORE);
    }
}

}  // namespace desktop::qt
