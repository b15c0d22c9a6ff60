#pragma once

#include "dialog/Ostreldlg.h"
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
        m_hLog =
            m_bLogIsStandardInput ? GetStdHandle(STD_INPUT_HANDLE) : CConvertDlg::OpenLogFile();
        return m_hLog;
    }
    // Share modes keep a document opened by name off the log; a document on standard output
    // is no open of ours, and standard output may be the very file that the log is (both
    // streams on it, or a descriptor that a shell left closed and an open of ours took). It is
    // refused as the open of the log's file would be, before a byte is written.
    HANDLE CreateKmlFile() override {
        HANDLE output =
            m_bKmlIsStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE) : CConvertDlg::CreateKmlFile();
        if (m_bKmlIsStandardOutput && output != INVALID_HANDLE_VALUE &&
            kernel::SameDiskFile(output, m_hLog)) {
            CloseHandle(output);
            SetLastError(ERROR_SHARING_VIOLATION);
            output = INVALID_HANDLE_VALUE;
        }
        return output;
    }

private:
    HANDLE m_hLog = INVALID_HANDLE_VALUE;  // the command's, open while the document's is made
};

}  // namespace cli
