#pragma once
// The one seam between the window layer and a real desktop. The headless desktop (tests, the
// command line) and the Qt desktop (the dialog program) each implement it; a binary links one.

#include <string>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

namespace desktop {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows a modal message box and returns the button that closed it.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
};

// The desktop of this binary; defined by the implementation that the binary links.
Desktop& Current();

}  // namespace desktop
