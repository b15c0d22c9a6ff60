/*
 * Keeps the accept-drops flag on the window object and reads the file list of a drop.
 */
#include "platform/mfc/ShellApi.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/Desktop.h"
#include "platform/mfc/Window.h"

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    if (hWnd != nullptr) {
        // Any nonzero BOOL counts as true. mfc::input::DropFiles reads this flag before it sends
        // WM_DROPFILES.
        hWnd->acceptsFiles = fAccept != FALSE;
        desktop::Current().WindowStateChanged(*hWnd);
    }
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    if (hDrop == nullptr) {
        return 0;
    }
    if (iFile == 0xFFFFFFFF) {
        return static_cast<UINT>(hDrop->files.size());
    }
    if (iFile >= hDrop->files.size()) {
        return 0;
    }
    const std::string& file = hDrop->files[iFile];
    if (lpszFile == nullptr) {
        return static_cast<UINT>(file.size());
    }
    if (cch == 0) {
        return 0;
    }
    // One byte is kept for the terminator: with cch 5, a path of 9 characters gives 4 copied and
    // the null at index 4.
    const std::size_t copied = std::min<std::size_t>(file.size(), cch - 1);
    std::memcpy(lpszFile, file.data(), copied);
    lpszFile[copied] = '\0';
    return static_cast<UINT>(copied);
}

void DragFinish(HDROP /*hDrop*/) {}
