#include "platform/mfc/CWinApp.h"

#include <unistd.h>

#include <climits>
#include <map>
#include <memory>

#include "platform/mfc/Icon.h"

namespace {

CWinApp* currentApp = nullptr;

std::string ProgramName() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "";
    name = name.substr(name.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot != 0) {
        name.resize(dot);
    }
    return name;
}

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_appName(lpszAppName != nullptr ? lpszAppName : ProgramName()) {
    m_pszAppName = m_appName.c_str();
    currentApp = this;
}

CWinApp::~CWinApp() {
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return mfc::SharedIcon(nIDResource); }

CWinApp* AfxGetApp() { return currentApp; }
