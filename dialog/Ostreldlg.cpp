#include "dialog/Ostreldlg.h"

#include "platform/mfc/CWinApp.h"

CConvertDlg::CConvertDlg(CWnd* pParent)
    : CDialog(CConvertDlg::IDD, pParent),
      m_strTilt("0"),
      m_strHeading("0"),
      m_strRange("10000") {
    if (CWinApp* app = AfxGetApp()) {
        m_hIcon = app->LoadIcon(IDR_MAINFRAME);
    }
}

CConvertDlg::~CConvertDlg() = default;
