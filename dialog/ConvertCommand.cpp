// The Convert command: the button "Convert to KML".

#include "dialog/Ostreldlg.h"
#include "dialog/ViewText.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"

void CConvertDlg::OnBnClickedConvert() {
    ConvertCommand();
}

int CConvertDlg::ConvertCommand() {
    CWaitCursor wait;
    m_bKmlFileFailed = false;
    if (!m_strInputFile.IsEmpty() && m_strKmlFile == m_strInputFile) {
        AfxMessageBox(
            "Output file same as input file!\nPlease select a different output filename.");
        return -1;
    }
    if (m_strInputFile.IsEmpty()) {
        AfxMessageBox("No input file specified");
        return -1;
    }
    // Both handles close on every way out, the out-of-memory exception's included.
    kernel::ScopedHandle hInputFile(OpenLogFile());
    if (!hInputFile.IsOpen()) {
        ReportLastError();
        return -1;
    }
    if (m_strKmlFile.IsEmpty()) {
        AfxMessageBox("No output file specified");
        return -1;
    }
    kernel::ScopedHandle hOutputFile(CreateKmlFile());
    if (!hOutputFile.IsOpen()) {
        m_bKmlFileFailed = true;
        ReportLastError();
        return -1;
    }

    if (ViewTextToInt(m_strRange.View()) < 10) {
        m_strRange = "10";
    } else if (ViewTextToDouble(m_strRange.View()) > 2000000) {
        m_strRange = "2000000";
    }
    if (ViewTextToInt(m_strTilt.View()) > 90) {
        m_strTilt = "90";
    }
    if (ViewTextToInt(m_strHeading.View()) > 359) {
        m_strHeading = "359";
    }
    UpdateData(FALSE);

    const int result = ConvertToKml(hInputFile.Get(), hOutputFile.Get());
    hInputFile.Close();
    // The document's last bytes reach the file as it closes; a failure there is the run's.
    if (!hOutputFile.Close() && result == 0) {
        m_bKmlFileFailed = true;
        ReportLastError();
        return -1;
    }
    if (result == 0) {
        AfxMessageBox("All done!");
    }
    return result;
}

HANDLE CConvertDlg::OpenLogFile() {
    return CreateFileA(m_strInputFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_READONLY, nullptr);
}

HANDLE CConvertDlg::CreateKmlFile() {
    return CreateFileA(m_strKmlFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
