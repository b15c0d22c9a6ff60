#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

// A window of the class library. Without a window (m_hWnd empty) its message boxes still go to
// the desktop, unowned.
class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Moves the texts between the dialog's members and its controls; a window-less object has
    // no controls and nothing to move.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Shows a modal box owned by this window and returns the button that closed it.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    HWND m_hWnd = nullptr;
};
