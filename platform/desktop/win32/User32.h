#pragma once
// The real dialog manager, message boxes, file dialog and cursor, in plain C++ types. The
// window layer's HWND and the system's cannot meet in one source file (both are named HWND),
// so the desktop's layer side (Win32Desktop) reaches the system through these.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop::win32 {

using NativeWindow = void*;

// What happens in a dialog on screen, as its dialog procedure sees it.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    // WM_INITDIALOG: the window and its controls exist; show what the layer holds.
    virtual void Created(NativeWindow dialog) = 0;
    // A button was pressed (by a click, Enter, Space or Escape, as the dialog manager decides).
    virtual void Command(int id) = 0;
    // The user changed an edit control's text; the caret is at `caret` (bytes).
    virtual void EditChanged(int id, const std::string& text, std::size_t caret) = 0;
    virtual void FocusMoved(int id) = 0;
    // A command of the system menu or the close box; false leaves it to the system.
    virtual bool SystemCommand(unsigned command) = 0;
    // WM_QUERYDRAGICON: the icon resource to drag the minimised window by, or 0.
    virtual unsigned DragIconResource() = 0;
    // WM_DROPFILES: the files dropped on the dialog, as UTF-8 paths.
    virtual void FilesDropped(std::vector<std::string> files) = 0;
};

// Shows dialog resource `templateId` of the program file modal to `owner`, until EndDialog.
std::intptr_t RunDialog(unsigned templateId, NativeWindow owner, DialogEvents& events);
void EndDialog(NativeWindow dialog, std::intptr_t result);

// Sets what the layer holds, and never reports it back as the user's change.
void SetTitle(NativeWindow dialog, const std::string& text);
void SetControlText(NativeWindow dialog, int id, const std::string& text,
                    std::size_t selectionStart, std::size_t selectionEnd);
void LimitText(NativeWindow dialog, int id, std::size_t limit);
void FocusControl(NativeWindow dialog, int id);
void AppendSystemMenu(NativeWindow dialog, bool separator, unsigned command,
                      const std::string& text);
void SetIcons(NativeWindow dialog, unsigned bigIconResource, unsigned smallIconResource);
void ShowState(NativeWindow dialog, bool minimized, bool maximized);
// Whether the dialog takes files dropped on it.
void AcceptFiles(NativeWindow dialog, bool accept);

int ShowMessageBox(NativeWindow owner, const std::string& text, const std::string& caption,
                   unsigned type);
// The Open dialog, or with `save` the Save dialog. `filter` holds the pairs of texts and
// patterns, each ended by a NUL. The full path of the chosen file, or nothing when the dialog
// is cancelled or fails.
std::optional<std::string> OpenFileName(NativeWindow owner, const std::string& filter,
                                        unsigned filterIndex, unsigned flags, bool save);

void ShowWaitCursor(bool wait);
void InitCommonControls();
int SystemMetric(int index);
void DebugOutput(const char* text);
NativeWindow ActiveWindow();

}  // namespace desktop::win32
