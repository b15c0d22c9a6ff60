#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinUser.h"

class CDataExchange;

// A window of the class library: a CWnd object points at its window (m_hWnd) while the window
// exists. Messages sent to it go through its message map, then to the default handling.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Moves the texts between the members and the controls (TRUE: controls to members).
    // Notifications of the controls are held back while it runs. A window-less object has
    // no controls and nothing to move.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    int GetWindowTextLength() const;
    HWND GetDlgItem(int nID) const;

    CMenu* GetSystemMenu(BOOL bRevert);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL IsIconic() const;
    void GetClientRect(LPRECT lpRect) const;
    // Whether files dropped on the window come to it as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);

    HWND m_hWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The system's handling of a message that no map entry takes.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();

private:
    CMenu m_systemMenu;
};
