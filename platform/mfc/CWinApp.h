#pragma once

#include <string>
#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/WinUser.h"

class CCommandLineInfo;
class CWnd;

// The application object. Its constructor makes it the one that AfxGetApp finds.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // FALSE: end at once, without a message loop of the application's own.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    // A shared icon handle for the resource id; never destroyed.
    HICON LoadIcon(UINT nIDResource) const;

    // Hands each argument the program was started with to rCmdInfo, in order.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // The arguments after the program's name, as AfxWinMain was given them.
    std::vector<std::string> m_arguments;

    // Names the per-user settings key; nothing is ever written under it.
    void SetRegistryKey(LPCSTR lpszRegistryKey);

    // Without a name given, the program file's name without its extension.
    // The class library's help command, for an application's map to bind to ID_HELP; the
    // program has no help text, so it shows none.
    void OnHelp();

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    CWnd* m_pMainWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::string m_appName;
    std::string m_registryKey;
};

CWinApp* AfxGetApp();

// Control containers need nothing here: the program has no embedded controls.
BOOL AfxEnableControlContainer();

// The class library's entry point: InitInstance, then the message loop when it returned TRUE
// (this program's returns FALSE), then ExitInstance. Returns the process exit code.
// argv as main has it: UTF-8 on Windows too, where the manifest makes it the code page.
int AfxWinMain(int argc, char** argv);
