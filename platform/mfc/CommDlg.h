#pragma once
// The common file-open and file-save dialogs, answered by the desktop.

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The fields of the record as the program fills them; the older 76-byte size is the one in
// use, so no field of later system versions is read.
struct OPENFILENAMEA {
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    void* hInstance = nullptr;
    LPCSTR lpstrFilter = nullptr;  // pairs of display text and pattern, each ending in NUL
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;  // 1 for the first pair
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;

// TRUE with the chosen path in lpstrFile; FALSE when cancelled or when the path does not fit
// nMaxFile.
BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
// The same for a file to write, which need not exist yet; with OFN_OVERWRITEPROMPT the dialog
// asks before it names one that does.
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
