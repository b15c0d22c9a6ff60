/*
 * Routes a window's messages and carries out the default handling by changing the state of the
 * Window behind m_hWnd. SendMessage enters WindowProc, which tries the message map first and falls
 * back to the virtual DefWindowProc; a command that reaches the base version goes on to the
 * application object. Changes of state and icons are stored in the Window first, and then the
 * desktop is told to show them. Most queries accept an object without a window and answer with
 * zero, null or FALSE.
 */
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Desktop.h"
#include "platform/mfc/ShellApi.h"
#include "platform/mfc/Window.h"

CWnd::CWnd() = default;
CWnd::~CWnd() {
    // The window can outlive this object, so it is given null in its place.
    if (m_hWnd != nullptr) {
        m_hWnd->Attach(nullptr);
    }
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchMessage(message, wParam, lParam, &result)) {
        return result;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // A command no window takes goes to the application object.
            if (CWinApp* app = AfxGetApp()) {
                LRESULT result = 0;
                // The result stays 0 when the application has no entry for the command either.
                app->DispatchMessage(message, wParam, lParam, &result);
                return result;
            }
            return 0;
        case WM_SYSCOMMAND:
            if (m_hWnd == nullptr) {
                return 0;
            }
            // The system uses the low four bits of the command itself, so they are masked off:
            // 0xF063 still matches SC_CLOSE, 0xF060.
            switch (static_cast<UINT>(wParam) & 0xFFF0) {
                case SC_CLOSE:
                    // Sent through the message map again, so a class's own WM_CLOSE handler
                    // decides what closing does.
                    SendMessage(WM_CLOSE);
                    break;
                case SC_MINIMIZE:
                    m_hWnd->minimized = true;
                    desktop::Current().WindowStateChanged(*m_hWnd);
                    break;
                case SC_MAXIMIZE:
                    m_hWnd->minimized = false;
                    m_hWnd->maximized = true;
                    desktop::Current().WindowStateChanged(*m_hWnd);
                    break;
                case SC_RESTORE:
                    m_hWnd->minimized = m_hWnd->maximized = false;
                    desktop::Current().WindowStateChanged(*m_hWnd);
                    break;
                case SC_MOVE:
                case SC_SIZE:
                    desktop::Current().MoveOrSize(*m_hWnd, static_cast<UINT>(wParam) & 0xFFF0);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_ICONERASEBKGND:
            // For this message wParam carries the device context. The erase is only recorded in
            // the window's list of paint operations; 1 reports the background as erased, even
            // without a context.
            if (auto* dc = reinterpret_cast<HDC>(wParam); dc != nullptr && dc->window != nullptr) {
                dc->window->paintOperations.push_back(
                    {mfc::PaintOperation::EraseIconBackground, nullptr, 0, 0});
            }
            return 1;
        default:
            return 0;
    }
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    // Calls the default handling directly: SendMessage would look in the message map again and
    // could come straight back to this handler without end.
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

void CWnd::OnPaint() {
    CPaintDC dc(this);  // validates the window; nothing of its own to draw
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (m_hWnd == nullptr) {
        return TRUE;
    }
    // A count rather than a flag, so an exchange started inside another does not release the
    // notifications early.
    ++m_hWnd->heldNotifications;
    CDataExchange dx(this, bSaveAndValidate);
    BOOL ok = TRUE;
    try {
        DoDataExchange(&dx);
    } catch (const mfc::DataExchangeFailure&) {
        ok = FALSE;
    }
    --m_hWnd->heldNotifications;
    return ok;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return desktop::Current().ShowMessageBox({m_hWnd, lpszText != nullptr ? lpszText : "",
                                              lpszCaption != nullptr ? lpszCaption : "Error",
                                              nType});
}

int CWnd::GetWindowTextLength() const {
    return m_hWnd != nullptr ? static_cast<int>(m_hWnd->Text().size()) : 0;
}

HWND CWnd::GetDlgItem(int nID) const {
    return m_hWnd != nullptr ? m_hWnd->FindChild(nID) : nullptr;
}

CMenu* CWnd::GetSystemMenu(BOOL /*bRevert*/) {
    if (m_hWnd == nullptr || !m_hWnd->HasStyle(WS_SYSMENU)) {
        return nullptr;
    }
    // The menu edits the window's own list, so appended entries need no copying back. The pointer
    // returned belongs to this object and is of use only while the window exists.
    m_systemMenu.m_pItems = &m_hWnd->systemMenu;
    return &m_systemMenu;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    HICON& slot = bBigIcon ? m_hWnd->bigIcon : m_hWnd->smallIcon;
    // Read before the slot is overwritten, because the caller gets the replaced icon back.
    const HICON previous = slot;
    slot = hIcon;
    desktop::Current().WindowStateChanged(*m_hWnd);
    return previous;
}

BOOL CWnd::IsIconic() const {
    return m_hWnd != nullptr && m_hWnd->minimized;
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, m_hWnd != nullptr ? m_hWnd->clientWidth : 0,
                   m_hWnd != nullptr ? m_hWnd->clientHeight : 0};
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    ::DragAcceptFiles(m_hWnd, bAccept);
}
