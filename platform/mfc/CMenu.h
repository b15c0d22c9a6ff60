#pragma once

#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/Window.h"

// A menu of a window; the system menu is the one in use.
class CMenu {
public:
    // Adds an entry at the end: MF_SEPARATOR, or MF_STRING with its command and text.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);

    std::vector<mfc::MenuItem>* m_pItems = nullptr;
};
