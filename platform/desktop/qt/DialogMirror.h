#pragma once

#include <QDialog>

#include <map>

#include "platform/desktop/qt/DialogUnits.h"
#include "platform/mfc/WinUser.h"

class QMenu;

namespace desktop::qt {

// A dialog of the window layer as a modal top-level window: one widget per control, placed
// from the template by the dialog-unit rule, in the template's tab order. Keys, clicks and
// the window manager's requests go to the layer as user input.
class DialogMirror : public QDialog {
public:
    DialogMirror(HWND dialog, QWidget* parent);

    HWND Dialog() const { return m_dialog; }
    QWidget* WidgetOf(HWND control) const;
    DialogBaseUnits BaseUnits() const { return m_units; }

    // Shows what the layer holds now: a control's text, the window's state and icons.
    void ShowLayerText(HWND control);
    void ShowLayerState();
    void FocusLayerFocus();
    // When a nested modal loop over it ends (a message box, a file dialog, the system menu, a
    // dialog it owns), as the dialog manager does: the active window again, with the X input
    // focus, and the keyboard focus on the control of the layer's focus. Without a window
    // manager nothing else gives them back.
    void TakeFocusBack();

    // The system menu as a popup at `globalPosition`.
    void PopUpSystemMenu(const QPoint& globalPosition);

protected:
    // Sees every control's events first: Alt+Space opens the system menu whatever has the
    // focus, and no control sees it; a control that takes the focus tells the layer.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dropped on the window, when the layer's window takes them (DragAcceptFiles).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    // Each edit field gets the label on its row, to its left, as its buddy and its accessible
    // name ("Input file"); a button without words (".../") beside a field is named after it
    // ("Browse for the input file").
    void NameControls();

    HWND m_dialog;
    DialogBaseUnits m_units;
    std::map<HWND, QWidget*> m_widgets;
    bool m_applyingLayerState = false;
    bool m_swallowSpaceRelease = false;
};

}  // namespace desktop::qt
