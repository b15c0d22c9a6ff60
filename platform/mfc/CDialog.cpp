/*
 * Runs a dialog from window creation to its result. DoModal attaches a new window, lets
 * OnInitDialog fill it and enters the desktop's modal loop; EndDialog leaves the result in the
 * window, where DoModal reads it before destroying the window.
 */
#include "platform/mfc/CDialog.h"

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Desktop.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Window.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const mfc::DialogTemplate* dialogTemplate = mfc::FindDialogTemplate(m_nIDTemplate);
    // A dialog whose window already exists is refused with -1 too, so DoModal cannot nest on one
    // object.
    if (dialogTemplate == nullptr || m_hWnd != nullptr) {
        return -1;
    }
    std::unique_ptr<mfc::Window> window = mfc::CreateDialogWindow(*dialogTemplate);
    window->Attach(this);
    m_hWnd = window.get();

    // Modal to its parent, or to the main window when it is not the main window itself.
    CWinApp* app = AfxGetApp();
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr && app != nullptr && app->m_pMainWnd != this) {
        owner = app->m_pMainWnd;
    }
    if (OnInitDialog()) {
        const auto stops = mfc::TabStops(*window);
        window->focus = stops.empty() ? nullptr : stops.front();
    }
    // OnInitDialog may already have called EndDialog; the loop is then skipped and that result
    // returned.
    if (!window->endRequested) {
        desktop::Current().RunModal(*window, owner != nullptr ? owner->GetSafeHwnd() : nullptr);
    }
    const INT_PTR result = window->modalResult;

    // Once this dialog's window is gone, the application must not use it as an owner for later
    // boxes.
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
    window.reset();  // detaches this object and every control member
    return result;
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd == nullptr) {
        return;
    }
    // Both are set before EndModal, so they are in place when the loop is told to end.
    m_hWnd->modalResult = nResult;
    m_hWnd->endRequested = true;
    desktop::Current().EndModal(*m_hWnd);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed check leaves the dialog open.
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Sent as a command, the close takes the message map's route to OnCancel.
    if (message == WM_CLOSE) {
        // The close box and Close in the system menu end a dialog like Cancel.
        return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
