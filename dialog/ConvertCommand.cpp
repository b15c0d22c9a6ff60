// The Convert command: the button "Convert to KML".

#include "convert/runs/ViewText.h"
#include "dialog/Ostreldlg.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/ScopedHandle.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"

namespace {

// Why a path that is no file on disk is no log the window reads, after its name; null for a
// file.
const char* NotALog(kernel::SpecialFile special) {
    switch (special) {
        case kernel::SpecialFile::Folder:
            return "\nis a folder, not a log.";
        case kernel::SpecialFile::Pipe:
            return "\nis a pipe, not a log file: ostrel-convert reads what a pipe brings.";
        case kernel::SpecialFile::Device:
            return "\nis a device, not a log file: ostrel-convert --follow reads a receiver.";
        case kernel::SpecialFile::None:
            break;
    }
    return nullptr;
}

}  // namespace

void CConvertDlg::OnBnClickedConvert() {
    if (ConvertCommand() == ConvertOutcome::Done) {
        AfxMessageBox(m_strNoTrack.IsEmpty() ? CString(kAllDone) : m_strNoTrack);
    }
}

ConvertOutcome CConvertDlg::ConvertCommand() {
    CWaitCursor wait;
    m_bKmlFileFailed = false;
    m_strNoTrack = "";
    if (!m_strInputFile.IsEmpty() && m_strKmlFile == m_strInputFile) {
        AfxMessageBox(
            "Output file same as input file!\nPlease select a different output filename.");
        return ConvertOutcome::Failed;
    }
    if (m_strInputFile.IsEmpty()) {
        AfxMessageBox("No input file specified");
        return ConvertOutcome::Failed;
    }
    // A pipe's open would hang the window until a writer came, and a device's read might never
    // end: the log must be a file.
    if (const char* what = NotALog(kernel::SpecialFileAt(m_strInputFile))) {
        AfxMessageBox(m_strInputFile + what);
        return ConvertOutcome::Failed;
    }
    // Both handles close on every way out, the out-of-memory exception's included.
    kernel::ScopedHandle hInputFile(OpenLogFile());
    if (!hInputFile.IsOpen()) {
        ReportLastError();
        return ConvertOutcome::Failed;
    }
    if (m_strKmlFile.IsEmpty()) {
        AfxMessageBox("No output file specified");
        return ConvertOutcome::Failed;
    }
    // The log under another name (a link, "./", /proc/self/fd/N) is the same file too.
    if (KmlFileIsTheLog(hInputFile.Get())) {
        AfxMessageBox(
            "Output file same as input file!\nPlease select a different output filename.");
        return ConvertOutcome::Failed;
    }
    // Until its commit the document is a new file, and the KML file stays as it was.
    kernel::ScopedHandle hOutputFile(CreateKmlFile());
    if (!hOutputFile.IsOpen()) {
        ReportLastError();
        return ConvertOutcome::KmlFileFailed;
    }

    BoundViewTexts(m_strRange, m_strTilt, m_strHeading);
    UpdateData(FALSE);

    const int result = ConvertToKml(hInputFile.Get(), hOutputFile.Get());
    hInputFile.Close();
    // The document's last bytes reach the disk, and it takes the KML file's name, only after a
    // run that went through; a failure there is the run's. A failed run's document goes.
    if (result != 0) {
        hOutputFile.Close();
        return m_bKmlFileFailed ? ConvertOutcome::KmlFileFailed : ConvertOutcome::Failed;
    }
    if (!CommitKmlFile(hOutputFile.Release())) {
        ReportLastError();
        return ConvertOutcome::KmlFileFailed;
    }
    return ConvertOutcome::Done;
}

HANDLE CConvertDlg::OpenLogFile() {
    return CreateFileA(m_strInputFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_READONLY, nullptr);
}

// A pipe with no reader is refused at once: the dialog would hang in the open.
HANDLE CConvertDlg::CreateKmlFile() {
    return kernel::CreateDocumentFile(m_strKmlFile, kernel::PipeReader::DontWait);
}

BOOL CConvertDlg::CommitKmlFile(HANDLE hOutputFile) {
    return kernel::CommitDocumentFile(hOutputFile);
}

bool CConvertDlg::KmlFileIsTheLog(HANDLE hInputFile) {
    return kernel::PathNamesFile(m_strKmlFile, hInputFile);
}
