#pragma once

#include "platform/mfc/CDialog.h"
#include "res/resource.h"

// The About box: the icon, the version and a notice line, and OK.
class CAboutDlg : public CDialog {
public:
    enum { IDD = IDD_ABOUTBOX };

    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* pDX) override;
};
