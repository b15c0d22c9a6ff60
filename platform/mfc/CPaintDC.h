#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

class CWnd;

namespace mfc {
class Window;
// What a device context draws on: the window's list of paint operations.
struct DeviceContext {
    Window* window = nullptr;
};
}  // namespace mfc

class CDC {
public:
    HDC GetSafeHdc() { return &m_context; }
    BOOL DrawIcon(int x, int y, HICON hIcon);

protected:
    mfc::DeviceContext m_context;
};

// Painting of a window, begun at construction and ended at destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC();
};
