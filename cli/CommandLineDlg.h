#pragma once

#include "dialog/Ostreldlg.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"

namespace cli {

// The converter dialog as the command line drives it: the log may be standard input and the
// document may go to standard output; everything else is the dialog's own Convert command.
class CCommandLineDlg : public CConvertDlg {
public:
    bool m_bLogIsStandardInput = false;
    bool m_bKmlIsStandardOutput = false;

protected:
    HANDLE OpenLogFile() override {
        return m_bLogIsStandardInput ? GetStdHandle(STD_INPUT_HANDLE) : CConvertDlg::OpenLogFile();
    }
    // A pipeline's reader of a named pipe may come after the program has started.
    HANDLE CreateKmlFile() override {
        return m_bKmlIsStandardOutput
                   ? GetStdHandle(STD_OUTPUT_HANDLE)
                   : kernel::CreateDocumentFile(m_strKmlFile, kernel::PipeReader::Wait);
    }
    // Standard output may be the very file that the log is (both streams on it, or a
    // descriptor that a shell left closed and an open of ours took): refused before a byte is
    // written.
    bool KmlFileIsTheLog(HANDLE hInputFile) override {
        return m_bKmlIsStandardOutput ? kernel::StandardStreamIsFile(STD_OUTPUT_HANDLE, hInputFile)
                                      : CConvertDlg::KmlFileIsTheLog(hInputFile);
    }
};

}  // namespace cli
