#pragma once

#include <functional>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "dialog/Ostreldlg.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"

namespace cli {

// How long a run waits for a viewer on Windows that holds the earlier document open.
inline constexpr DWORD kWaitForReaders = 2000;

// The document's file, as CreateDocumentFile makes it; on Windows a viewer that holds the
// earlier document open blocks it, and that is tried again for up to kWaitForReaders.
HANDLE CreateDocumentFileWaiting(LPCSTR path);

// The converter dialog as the command line drives it: the log may be standard input and the
// document may go to standard output, the run reads and writes what the options choose, and
// its counts stay for the notes; everything else is the dialog's own Convert command.
class CCommandLineDlg : public CConvertDlg {
public:
    bool m_bLogIsStandardInput = false;
    bool m_bKmlIsStandardOutput = false;
    convert::SentenceChoice m_sentenceChoice;
    convert::DocumentChoice m_documentChoice;
    // What the last run found, and the progress line's report.
    convert::RunCounts m_lastRun;
    convert::ProgressReport m_progress;

    int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile) override {
        return RunConversion(hInputFile, hOutputFile, m_sentenceChoice, m_documentChoice, m_lastRun,
                             m_progress);
    }

protected:
    HANDLE OpenLogFile() override {
        return m_bLogIsStandardInput ? GetStdHandle(STD_INPUT_HANDLE) : CConvertDlg::OpenLogFile();
    }
    // A pipeline's reader of a named pipe may come after the program has started.
    HANDLE CreateKmlFile() override {
        return m_bKmlIsStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE)
                                      : CreateDocumentFileWaiting(m_strKmlFile);
    }
    // Standard output may be the very file that the log is (both streams on it, or a
    // descriptor that a shell left closed and an open of ours took): refused before a byte is
    // written.
    BOOL CommitKmlFile(HANDLE hOutputFile) override {
        return kernel::CommitDocumentFile(hOutputFile, kWaitForReaders);
    }
    bool KmlFileIsTheLog(HANDLE hInputFile) override {
        return m_bKmlIsStandardOutput ? kernel::StandardStreamIsFile(STD_OUTPUT_HANDLE, hInputFile)
                                      : CConvertDlg::KmlFileIsTheLog(hInputFile);
    }
};

}  // namespace cli
