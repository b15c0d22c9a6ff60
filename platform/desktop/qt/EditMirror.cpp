/*
 * Keeps a QLineEdit as a view of an edit control whose text lives in the window layer. An edit
 * made here first copies Qt's selection to the layer, then sends the input through mfc::input, and
 * last shows the layer's text again. What the user sees is therefore what the layer made of the
 * input. Moving the caret and selecting stay with Qt until the next edit.
 */
#include "platform/desktop/qt/EditMirror.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include "platform/desktop/qt/TextBytes.h"
#include "platform/mfc/UserInput.h"
#include "platform/mfc/Window.h"

namespace desktop::qt {

EditMirror::EditMirror(HWND window, QWidget* parent) : QLineEdit(parent), m_window(window) {
    // A drop would change Qt's text without passing through the layer.
    setAcceptDrops(false);
    setFrame(window->HasStyle(WS_BORDER));
    ShowLayerText();
}

void EditMirror::ShowLayerText() {
    // Keeps this refresh from emitting signals such as textChanged.
    const QSignalBlocker blocker(this);
    const QString text = ToQString(m_window->Text());
    if (this->text() != text) {
        setText(text);
    }
    // The layer counts in bytes and Qt in characters, so both ends are converted against the
    // layer's text.
    const int start = CharacterOffset(m_window->Text(), m_window->SelectionStart());
    const int end = CharacterOffset(m_window->Text(), m_window->SelectionEnd());
    if (start != end) {
        setSelection(start, end - start);
    } else {
        setCursorPosition(end);
    }
}

// Must run before input is sent: Qt moves the caret on its own, and the layer would otherwise edit
// at an old position. With three characters selected from 2, the range ends at 5 before conversion
// to bytes.
void EditMirror::SyncSelection() {
    const QString shown = text();
    if (hasSelectedText()) {
        const int start = selectionStart();
        m_window->SetSelection(ByteOffset(shown, start),
                               ByteOffset(shown, start + static_cast<int>(selectedText().size())));
    } else {
        const std::size_t caret = ByteOffset(shown, cursorPosition());
        m_window->SetSelection(caret, caret);
    }
}

void EditMirror::PasteText(const QString& text) {
    SyncSelection();
    mfc::input::Paste(m_window, ToBytes(text));
    ShowLayerText();
}

void EditMirror::EraseSelection() {
    SyncSelection();
    // Without a selection, Delete would take the character after the caret.
    if (m_window->SelectionStart() != m_window->SelectionEnd()) {
        mfc::input::PressKey(m_window, mfc::input::Key::Delete);
    }
    ShowLayerText();
}

// Keys that would change the text are handled here and do not reach QLineEdit, which would edit
// its own copy only.
void EditMirror::keyPressEvent(QKeyEvent* event) {
    using mfc::input::Key;
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            EraseSelection();
        }
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        return;  // the layer keeps no undo history
    }
    switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            SyncSelection();
            mfc::input::PressKey(m_window,
                                 event->key() == Qt::Key_Backspace ? Key::Backspace : Key::Delete);
            ShowLayerText();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->ignore();  // the dialog's keys
            return;
        default:
            break;
    }
    const QString typed = event->text();
    // Control and Alt combinations are left out, so that a shortcut such as Ctrl+A goes on to
    // QLineEdit.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (printable) {
        SyncSelection();
        mfc::input::TypeText(m_window, ToBytes(typed));
        ShowLayerText();
        return;
    }
    QLineEdit::keyPressEvent(event);  // moving the caret and selecting
}

// Uses committed text only. The base class is not called, since it would insert the text into Qt's
// copy itself.
void EditMirror::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        SyncSelection();
        mfc::input::TypeText(m_window, ToBytes(event->commitString()));
        ShowLayerText();
    }
    event->accept();
}

void EditMirror::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // Pastes the X primary selection at the current caret. The base class would insert it
        // without the layer.
        PasteText(QApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Replaces QLineEdit's own menu, whose Cut, Paste and Delete would bypass the layer. Copy and
// Select All leave the text alone and can use Qt's methods.
void EditMirror::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(tr("Cu&t"), this,
                   [this] {
                       QApplication::clipboard()->setText(selectedText());
                       EraseSelection();
                   })
        ->setEnabled(hasSelectedText());
    menu.addAction(tr("&Copy"), this, [this] { copy(); })->setEnabled(hasSelectedText());
    menu.addAction(tr("&Paste"), this, [this] { PasteText(QApplication::clipboard()->text()); });
    menu.addAction(tr("&Delete"), this, [this] { EraseSelection(); })
        ->setEnabled(hasSelectedText());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void EditMirror::focusInEvent(QFocusEvent* event) {
    mfc::input::SetFocus(m_window);
    QLineEdit::focusInEvent(event);
}

}  // namespace desktop::qt
