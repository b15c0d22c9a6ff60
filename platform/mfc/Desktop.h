#pragma once
// The one seam between the window layer and a real desktop: what the layer asks of one. The
// headless desktop (tests, the command line), the Qt desktop (the dialog program on Linux) and
// the Win32 desktop (on Windows) each implement it; a binary links one.

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

namespace desktop {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

struct FileFilter {
    std::string name;     // "Text"
    std::string pattern;  // "*.TXT"
};

struct FileDialogRequest {
    HWND owner = nullptr;
    std::vector<FileFilter> filters;
    std::size_t selectedFilter = 0;  // index into filters
    bool pathMustExist = false;
    bool fileMustExist = false;
    bool save = false;             // a Save dialog, which takes a new file's name too
    bool overwritePrompt = false;  // a Save dialog asks before it names an existing file
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows a modal message box and returns the button that closed it.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // The file-open or file-save dialog: the full path of the chosen file, or nothing when
    // cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;

    // Shows the dialog modal to `owner` and returns once the dialog has asked to end.
    virtual void RunModal(mfc::Window& dialog, HWND owner) = 0;
    virtual void EndModal(mfc::Window& /*dialog*/) {}

    // The layer changed what a window shows.
    virtual void TextChanged(mfc::Window& /*window*/) {}
    virtual void WindowStateChanged(mfc::Window& /*window*/) {}
    virtual void Painted(mfc::Window& /*window*/) {}
    // SC_MOVE or SC_SIZE from the system menu: the user moves or sizes with the desktop's help.
    virtual void MoveOrSize(mfc::Window& /*window*/, UINT /*command*/) {}
    // A long command runs: show the busy cursor (calls nest).
    virtual void SetBusy(bool /*busy*/) {}

    // Made once, before the first window.
    virtual void InitCommonControls() {}
    // SM_CXICON and SM_CYICON: the size of a big icon; 0 for what the desktop does not know.
    virtual int SystemMetric(int index) {
        return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
    }
    // One trace line for a debugger; by default to standard error when OSTREL_TRACE is set.
    virtual void DebugOutput(const char* text);
};

// The desktop of this binary; defined by the implementation that the binary links.
Desktop& Current();

}  // namespace desktop
