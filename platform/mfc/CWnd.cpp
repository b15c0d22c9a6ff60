#include "platform/mfc/CWnd.h"

#include "platform/desktop/Desktop.h"

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return desktop::Current().ShowMessageBox(
        {m_hWnd, lpszText != nullptr ? lpszText : "", lpszCaption != nullptr ? lpszCaption : "Error",
         nType});
}

BOOL CWnd::UpdateData(BOOL /*bSaveAndValidate*/) { return TRUE; }
