#pragma once

#include <string>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

class CWnd;

// The application object. Its constructor makes it the one that AfxGetApp finds.
class CWinApp {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance() { return TRUE; }

    // A shared icon handle for the resource id; never destroyed.
    HICON LoadIcon(UINT nIDResource) const;

    // Without a name given, the program file's name without its extension.
    LPCSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_appName;
};

CWinApp* AfxGetApp();
