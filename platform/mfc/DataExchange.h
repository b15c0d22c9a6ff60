#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinUser.h"

class CWnd;

namespace mfc {
// Thrown by a failed check of an exchange; UpdateData returns FALSE for it.
struct DataExchangeFailure {};
}  // namespace mfc

// The context of one data exchange between a dialog's members and its controls.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The control of the id, remembered as the one the next check refers to.
    HWND PrepareCtrl(int nIDC);
    // Shows nothing itself: puts the focus on the last control and ends the exchange.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
};

// Attaches the member to its control on the first exchange; later ones change nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Towards the controls, sets a control's text only where it differs from the member (a member
// of over 255 characters is always set); towards the members, copies the whole text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Sets the last control's text limit; reading back a longer text fails the exchange with the
// class library's message.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
