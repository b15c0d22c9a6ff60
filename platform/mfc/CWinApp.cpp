/*
 * Keeps one current application object and runs the program through it. Constructing a CWinApp
 * makes it current, so one must exist before AfxWinMain, which stores the arguments and then calls
 * InitInstance and ExitInstance. ParseCommandLine reads those stored arguments, so it hands on
 * nothing while they are empty.
 */
#include "platform/mfc/CWinApp.h"

#include "platform/kernel/ProcessApi.h"
#include "platform/mfc/CCommandLineInfo.h"
#include "platform/mfc/Desktop.h"
#include "platform/mfc/Icon.h"
#include "platform/mfc/Trace.h"

namespace {

CWinApp* currentApp = nullptr;

std::string ProgramName() {
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name(path, length);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    name = name.substr(name.find_last_of("/\\") + 1);
    const auto dot = name.find_last_of('.');
    // A dot at position 0 starts the name, not an extension: "tool.exe" becomes "tool", ".tool"
    // stays.
    if (dot != std::string::npos && dot != 0) {
        name.resize(dot);
    }
    return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_appName(lpszAppName != nullptr ? lpszAppName : ProgramName()) {
    // Points into m_appName, so it holds only while that string is unchanged.
    m_pszAppName = m_appName.c_str();
    currentApp = this;
}

CWinApp::~CWinApp() {
    // An older object that dies must not clear a newer one's registration.
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return mfc::SharedIcon(nIDResource);
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_registryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
}

void CWinApp::OnHelp() {
    TRACE("No help is available for %s\n", m_pszAppName);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    // After "--" every argument is a file, even one that begins with '-'.
    bool files = false;
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        const bool last = i + 1 == m_arguments.size();
        if (!files && argument == "--") {
            files = true;
            continue;
        }
#if defined(_WIN32)
        const bool flag = !files && (argument.starts_with('-') || argument.starts_with('/'));
#else
        // A lone "-" counts as a file's name here.
        const bool flag = !files && argument.starts_with('-') && argument.size() > 1;
#endif
        rCmdInfo.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag, last);
    }
}

CWinApp* AfxGetApp() {
    return currentApp;
}

BOOL AfxEnableControlContainer() {
    return TRUE;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return -1;
    }
    // With argc 0 there is no program name to skip, and argv + 1 would lie past the end.
    app->m_arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    // This layer has no message loop outside modal dialogs: an application whose
    // InitInstance returns TRUE ends as one that returns FALSE.
    app->InitInstance();
    return app->ExitInstance();
}

void InitCommonControls() {
    desktop::Current().InitCommonControls();
}

int GetSystemMetrics(int nIndex) {
    return desktop::Current().SystemMetric(nIndex);
}
