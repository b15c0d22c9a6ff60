#pragma once
// The desktop of the Windows dialog program: the real dialog manager shows each dialog of the
// window layer from its dialog resource, and hands what the user does to the layer.

#include <map>

#include "platform/mfc/Desktop.h"

namespace desktop::win32 {

class ModalDialog;

class Win32Desktop : public Desktop {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    void RunModal(mfc::Window& dialog, HWND owner) override;
    void EndModal(mfc::Window& dialog) override;
    void TextChanged(mfc::Window& window) override;
    void WindowStateChanged(mfc::Window& window) override;
    void SetBusy(bool busy) override;
    void InitCommonControls() override;
    int SystemMetric(int index) override;
    void DebugOutput(const char* text) override;

private:
    // The system's window of a layer window (or of the dialog it is in), or of the dialog
    // that is active when the layer names none.
    void* NativeOwner(HWND owner) const;

    std::map<HWND, ModalDialog*> m_dialogs;
    int m_busy = 0;
};

}  // namespace desktop::win32
