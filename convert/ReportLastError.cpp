/*
 * Shows the system's text for the thread's last error in a message box, or nothing when no text is
 * found.
 */
#include "dialog/Ostreldlg.h"
#include "platform/kernel/SystemMessages.h"

void CConvertDlg::ReportLastError() {
    LPVOID lpMsgBuf = nullptr;
    // Saved first, since FormatMessageA may itself change it.
    const DWORD error = GetLastError();
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&lpMsgBuf), 0,
                       nullptr) == 0) {
        return;
    }
    MessageBox(static_cast<LPCSTR>(lpMsgBuf), "Error", MB_OK | MB_ICONINFORMATION);
    LocalFree(lpMsgBuf);
}
