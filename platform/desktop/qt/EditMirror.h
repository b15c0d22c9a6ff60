#pragma once

#include <QLineEdit>

#include "platform/mfc/WinUser.h"

namespace desktop::qt {

// An edit control. Every change the user makes is handed to the window layer, which decides
// what the text becomes (ES_NUMBER, the text limit, the dialog's change handlers); the widget
// then shows the layer's text. Nothing edits the widget's text behind the layer's back.
class EditMirror : public QLineEdit {
public:
    EditMirror(HWND window, QWidget* parent);

    // Shows the layer's text and caret, without echoing a change back.
    void ShowLayerText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Gives the layer the widget's selection before an edit.
    void SyncSelection();
    void PasteText(const QString& text);
    void EraseSelection();

    HWND m_window;
};

}  // namespace desktop::qt
