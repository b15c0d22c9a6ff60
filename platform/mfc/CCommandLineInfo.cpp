#include "platform/mfc/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL /*bLast*/) {
    if (bFlag) {
        return;
    }
    if (m_files.empty()) {
        m_strFileName = pszParam;
    }
    m_files.emplace_back(pszParam);
}
