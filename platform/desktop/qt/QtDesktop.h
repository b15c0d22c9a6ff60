#pragma once
// The desktop of the dialog program: Qt 6 Widgets mirroring the window layer.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/mfc/Desktop.h"

class QDialog;
class QEventLoop;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace desktop::qt {

class DialogMirror;

class QtDesktop : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;

    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    void RunModal(mfc::Window& dialog, HWND owner) override;
    void EndModal(mfc::Window& dialog) override;
    void TextChanged(mfc::Window& window) override;
    void WindowStateChanged(mfc::Window& window) override;
    void MoveOrSize(mfc::Window& window, UINT command) override;
    void SetBusy(bool busy) override;

    // The widget that mirrors a dialog of the window layer, while it is shown.
    DialogMirror* MirrorOf(HWND dialog) const;

    // For the tests: called, from the event loop, once a dialog, a message box or a file
    // dialog is on screen, to act in it as a user would.
    std::function<void(QDialog&)> onDialogShown;
    std::function<void(QMessageBox&)> onMessageBox;
    std::function<void(QFileDialog&)> onFileDialog;

private:
    QWidget* ParentFor(HWND owner) const;
    // The dialog mirror `parent`, if it is one still shown, takes the focus back.
    void GiveFocusBack(QWidget* parent) const;

    std::map<HWND, DialogMirror*> m_mirrors;
    std::map<HWND, QEventLoop*> m_loops;
    int m_busy = 0;
};

// The Qt desktop that Current() returns in a binary linked with this implementation. The
// application object of Qt is made with it, before the first window.
QtDesktop& Qt();

}  // namespace desktop::qt
