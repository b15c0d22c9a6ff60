#pragma once
// Files dropped on a window: the shell's drop handle and the calls that read it.

#include <string>
#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

// The files of one drop, in the order the desktop gave them.
struct HDROP__ {
    std::vector<std::string> files;
};
using HDROP = HDROP__*;

// Whether the window takes files dropped on it (WM_DROPFILES).
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// With iFile 0xFFFFFFFF the number of files; with lpszFile null the length of file iFile;
// otherwise its path, cut to cch - 1 characters, and the characters copied.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
// Ends the handler's use of the drop; the layer frees it once the handler returns.
void DragFinish(HDROP hDrop);
