/*
 * Moves values between a dialog's members and its controls, one control per call. PrepareCtrl
 * remembers the control it looked up, and DDV_MaxChars and Fail act on that one, so a check has to
 * follow the exchange of its own control directly.
 */
#include "platform/mfc/DataExchange.h"

#include <string>

#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/Window.h"

HWND CDataExchange::PrepareCtrl(int nIDC) {
    m_hWndLastControl = m_pDlgWnd->GetDlgItem(nIDC);
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    if (m_hWndLastControl != nullptr && m_pDlgWnd->GetSafeHwnd() != nullptr) {
        m_pDlgWnd->GetSafeHwnd()->focus = m_hWndLastControl;
        // With the whole text selected, the user's next typing replaces the rejected entry.
        m_hWndLastControl->SetSelection(0, m_hWndLastControl->Text().size());
    }
    throw mfc::DataExchangeFailure{};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (rControl.m_hWnd == nullptr && control != nullptr) {
        rControl.m_hWnd = control;
        control->Attach(&rControl);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = control->Text().c_str();
    } else if (value.GetLength() > 255 || control->Text() != value.View()) {
        control->SetText(std::string(value.View()));
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    const HWND control = pDX->m_hWndLastControl;
    if (control != nullptr) {
        // Set in both directions, so the control has its limit from the first exchange on. The
        // length check below applies only to reading back: with nChars at 10, 10 characters pass
        // and 11 fail.
        control->SetTextLimit(static_cast<std::size_t>(nChars));
    }
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        const std::string text =
            "Please enter no more than " + std::to_string(nChars) + " characters.";
        AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
