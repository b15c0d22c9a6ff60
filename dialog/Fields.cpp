// The dialog's fields: the edit-change handlers and the browse commands.

#include <algorithm>
#include <vector>

#include "convert/runs/ViewText.h"
#include "dialog/Ostreldlg.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CommDlg.h"
#include "platform/mfc/Trace.h"

namespace {

// A path field's whole text: read through a buffer of 260 characters, or of the text's length
// when that is longer, so that a long path is taken whole.
CString ReadPathField(const CEdit& edit) {
    std::vector<char> buf(std::max(260, edit.LineLength() + 1));
    const int length = edit.GetLine(0, buf.data(), static_cast<int>(buf.size()) - 1);
    return CString(buf.data(), length);
}

// The system's file dialog over the program's three filters: `choose` is the Open or the Save
// dialog.
CString ChooseFile(HWND owner, BOOL (*choose)(LPOPENFILENAMEA), DWORD flags) {
    CString fileName;
    // Room for any path either system gives (4096 bytes on Linux, 32767 characters on Windows
    // with long paths), not only the 260 characters of the old Windows limit, so that a file
    // chosen deep in a folder tree is not silently dropped.
    char szFile[32768];
    szFile[0] = '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = 76;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "All\0*.*\0Text\0*.TXT\0Kml\0*.KML\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof szFile;
    ofn.Flags = flags;
    if (choose(&ofn)) {
        fileName = szFile;
    }
    return fileName;
}

}  // namespace

void CConvertDlg::OnViewFieldChanged(CEdit& edit, CString& text, const char* traceName) {
    char buf[30];
    const int length = edit.GetLine(0, buf, sizeof buf - 1);
    buf[length] = '\0';
    text = CanonicalViewText(buf);
    UpdateData(FALSE);
    TRACE("%s: %s\n", traceName, text.GetString());
}

void CConvertDlg::OnEnChangeTilt() {
    OnViewFieldChanged(m_editTilt, m_strTilt, "TiltText");
}

void CConvertDlg::OnEnChangeHeading() {
    OnViewFieldChanged(m_editHeading, m_strHeading, "HeadingText");
}

void CConvertDlg::OnEnChangeRange() {
    OnViewFieldChanged(m_editRange, m_strRange, "RangeText");
}

void CConvertDlg::OnEnChangeKmlFile() {
    m_strKmlFile = ReadPathField(m_editKmlFile);
    UpdateData(FALSE);
    TRACE("OutputFileText: %s\n", m_strKmlFile.GetString());
}

void CConvertDlg::OnEnChangeInputFile() {
    m_strInputFile = ReadPathField(m_editInputFile);
    m_strKmlFile = m_strInputFile + ".kml";
    UpdateData(FALSE);
    TRACE("InputFileText: %s\n", m_strInputFile.GetString());
}

CString CConvertDlg::BrowseForFile() {
    return ChooseFile(m_hWnd, GetOpenFileNameA, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
}

CString CConvertDlg::BrowseForKmlFile() {
    return ChooseFile(m_hWnd, GetSaveFileNameA, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
}

void CConvertDlg::OnBnClickedInputBrowse() {
    m_strInputFile = BrowseForFile();
    m_strKmlFile = m_strInputFile + ".kml";
    UpdateData(FALSE);
}

void CConvertDlg::TakeLogs(const std::vector<CString>& logs) {
    if (logs.empty()) {
        return;
    }
    m_strInputFile = logs.front();
    m_strKmlFile = m_strInputFile + ".kml";
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
    }
    if (logs.size() > 1) {
        AfxMessageBox(CString("The window converts one log at a time: it takes ") + m_strInputFile +
                          ".\nostrel-convert converts several logs, each into its own document "
                          "or with --merge into one.",
                      MB_OK | MB_ICONINFORMATION);
    }
}

void CConvertDlg::OnDropFiles(HDROP hDropInfo) {
    std::vector<CString> logs;
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::vector<char> path(DragQueryFileA(hDropInfo, i, nullptr, 0) + 1);
        const UINT length =
            DragQueryFileA(hDropInfo, i, path.data(), static_cast<UINT>(path.size()));
        logs.emplace_back(path.data(), static_cast<int>(length));
    }
    DragFinish(hDropInfo);
    TakeLogs(logs);
}

void CConvertDlg::OnBnClickedKmlBrowse() {
    m_strKmlFile = BrowseForKmlFile();
    UpdateData(FALSE);
}
