#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

// A modal box owned by the application's main window, captioned with the application's name.
// A type without an icon gets the exclamation icon.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
