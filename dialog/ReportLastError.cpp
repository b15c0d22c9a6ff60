#include <string>

#include "dialog/Ostreldlg.h"
#include "platform/kernel/SystemMessages.h"

void CConvertDlg::ReportLastError() {
    LPVOID lpMsgBuf = nullptr;
    const DWORD error = GetLastError();
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&lpMsgBuf), 0,
                       nullptr) == 0) {
        // A failure is never passed over in silence, even for a code without a text (Wine has
        // none for some codes that Windows explains).
        const std::string text =
            "System error " + std::to_string(error) + ", for which the system has no text.\r\n";
        MessageBox(text.c_str(), "Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    MessageBox(static_cast<LPCSTR>(lpMsgBuf), "Error", MB_OK | MB_ICONINFORMATION);
    LocalFree(lpMsgBuf);
}
