/*
 * Appends entries to an item list that the menu only points to; without a list it returns FALSE.
 */
#include "platform/mfc/CMenu.h"

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    if (m_pItems == nullptr) {
        return FALSE;
    }
    const bool separator = (nFlags & MF_SEPARATOR) != 0;
    m_pItems->push_back({nFlags, separator ? 0 : static_cast<UINT>(nIDNewItem),
                         separator || lpszNewItem == nullptr ? "" : lpszNewItem});
    return TRUE;
}
