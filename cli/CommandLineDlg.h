#pragma once

#include "dialog/Ostreldlg.h"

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
    HANDLE CreateKmlFile() override {
        return m_bKmlIsStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE)
                                      : CConvertDlg::CreateKmlFile();
    }
};

}  // namespace cli
