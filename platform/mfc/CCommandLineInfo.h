#pragma once
// What the program was started with: the files named on its command line, as the shell's
// "Open with" and a desktop entry's %F give them.

#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/CString.h"

class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;

    // One argument: a flag (after '-', or '/' on Windows, without it) or a file's name. bLast
    // for the last argument.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    std::vector<CString> m_files;  // every file named, in order
};
