#pragma once

#include "platform/mfc/CWinApp.h"

// The application: runs the converter dialog as its main window and ends when it closes.
class CConvertApp : public CWinApp {
public:
    CConvertApp() = default;

    BOOL InitInstance() override;

    // The About entry of the converter dialog's system menu: the About box, modally.
    void OnAppAbout();

protected:
    DECLARE_MESSAGE_MAP()
};

extern CConvertApp theApp;
