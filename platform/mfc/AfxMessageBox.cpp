/*
 * Fills in the icon, owner and caption of a message box and returns the desktop's answer.
 */
#include "platform/mfc/AfxMessageBox.h"

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/Desktop.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
    if ((nType & MB_ICONMASK) == 0) {
        nType |= MB_ICONEXCLAMATION;
    }
    const CWinApp* app = AfxGetApp();
    // Without an application or a main window the box has no owner; null text is shown as empty.
    const HWND owner =
        app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    const char* caption = app != nullptr ? app->m_pszAppName : "";
    return desktop::Current().ShowMessageBox(
        {owner, lpszText != nullptr ? lpszText : "", caption, nType});
}
