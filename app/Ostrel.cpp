#include "app/Ostrel.h"

#include "app/AboutDlg.h"
#include "dialog/Ostreldlg.h"
#include "platform/mfc/CCommandLineInfo.h"

BEGIN_MESSAGE_MAP(CConvertApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
ON_COMMAND(IDM_ABOUTBOX, &CConvertApp::OnAppAbout)
END_MESSAGE_MAP()

CConvertApp theApp;

BOOL CConvertApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey("Local AppWizard-Generated Applications");

    // A log named on the command line ("Open with", a desktop entry) starts in the input
    // field, as if it were picked there.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CConvertDlg dlg;
    dlg.TakeLogs(cmdInfo.m_files);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}

void CConvertApp::OnAppAbout() {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
}
