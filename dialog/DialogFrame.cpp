// The converter dialog's frame: the About entry of its system menu, its icons, and how it
// paints itself while minimised.

#include "dialog/Ostreldlg.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CWinApp.h"

BOOL CConvertDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // A log dropped on the window is its input file.
    DragAcceptFiles();
    return TRUE;
}

void CConvertDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        // The About box is the application's: the command goes to the application object,
        // whose handler runs the box modally, owned by this dialog as the main window.
        if (CWinApp* app = AfxGetApp()) {
            app->DispatchMessage(WM_COMMAND, IDM_ABOUTBOX, 0, nullptr);
        }
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CConvertDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        const int x = (rect.right - rect.left - cxIcon + 1) / 2;
        const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CConvertDlg::OnQueryDragIcon() {
    return m_hIcon;
}
