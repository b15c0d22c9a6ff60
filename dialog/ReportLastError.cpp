/*
 * Shows the last error's text; call before another API resets it.
 */
#include "dialog/Ostreldlg.h"
#include "platform/kernel/ErrorText.h"

void CConvertDlg::ReportLastError() {
    MessageBox(kernel::ErrorText(GetLastError()).c_str(), "Error", MB_OK | MB_ICONINFORMATION);
}
