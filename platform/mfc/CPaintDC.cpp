/*
 * Records drawing as operations in the window's list: CPaintDC empties the list when painting
 * begins, DrawIcon appends to it, and the destructor reports the window to the desktop as painted.
 */
#include "platform/mfc/CPaintDC.h"

#include "platform/mfc/CWnd.h"
#include "platform/mfc/Desktop.h"
#include "platform/mfc/Window.h"

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (m_context.window == nullptr) {
        return FALSE;
    }
    m_context.window->paintOperations.push_back({mfc::PaintOperation::DrawIcon, hIcon, x, y});
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) {
    m_context.window = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (m_context.window != nullptr) {
        m_context.window->paintOperations.clear();
    }
}

CPaintDC::~CPaintDC() {
    if (m_context.window != nullptr) {
        desktop::Current().Painted(*m_context.window);
    }
}
