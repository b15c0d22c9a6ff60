/*
 * Binds the About box to its dialog template and leaves its data and messages to CDialog.
 */
#include "app/AboutDlg.h"

#include "platform/mfc/DataExchange.h"

CAboutDlg::CAboutDlg() : CDialog(CAboutDlg::IDD) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
