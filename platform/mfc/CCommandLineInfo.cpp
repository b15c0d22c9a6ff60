/*
 * Collects the arguments that are not flags and drops the flags.
 */
#include "platform/mfc/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL /*bLast*/) {
    if (bFlag) {
        return;
    }
    m_files.emplace_back(pszParam);
}
