#pragma once

#include <vector>

#include "convert/base/ErrorSink.h"
#include "convert/documents/Kml20Writer.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/read/SentenceFieldTable.h"
#include "convert/runs/RunCaller.h"
#include "platform/kernel/FileApi.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/ShellApi.h"
#include "res/resource.h"

// How a Convert command ended: with the document in place, or after a failure that has been
// shown, about the log or the fields, or about the KML file (its open, a write or its commit).
enum class ConvertOutcome { Done, Failed, KmlFileFailed };

// The converter dialog: the five texts of a conversion, and every operation of the program's
// own but the application object's and the About box's. Its conversion is a request to the run
// of convert/, with the dialog's texts and field table, and the run's failures come back here
// to be shown.
class CConvertDlg : public CDialog, private convert::ErrorSink, private convert::RunCaller {
public:
    enum { IDD = IDD_CONVERT_DIALOG };

    explicit CConvertDlg(CWnd* pParent = nullptr);
    ~CConvertDlg() override;

    // The Convert command (ConvertCommand.cpp): checks the paths, opens both files, bounds the
    // view texts and converts. Its button's handler says "All done!" after a run that wrote
    // every byte; the command line takes the outcome and says what it chooses.
    void OnBnClickedConvert();
    ConvertOutcome ConvertCommand();
    static constexpr const char* kAllDone = convert::kAllDone;

    // Logs handed to the window, named on its command line or dropped on it (Fields.cpp): the
    // first is the input file, as if picked with its browse button; of several, a box says
    // that the window converts one log at a time.
    void TakeLogs(const std::vector<CString>& logs);

    // The file-open dialog (Fields.cpp): the chosen file's full path, or "" when cancelled.
    CString BrowseForFile();
    // The file-save dialog for the KML file, which asks before it names a file that exists:
    // picking one from a list of existing files must not replace, say, a log unasked.
    CString BrowseForKmlFile();

    // The conversion run (Conversion.cpp): the run of convert/ over the two open files, asked
    // for the sentences the dialog always reads (talker GP, whatever their checksum or fix) and
    // the KML 2.0 document. 0 when the whole document was written, -1 after a failure that has
    // been shown. Virtual so that a test's dialog may wrap it.
    virtual int ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile);
    // Splits a sentence into m_fields and returns its field count, or -1 for a sentence beyond
    // the table (a field over 19 characters, more than 28 fields).
    int SplitSentence(const char* sentence);

    // The KML writer (Conversion.cpp, over convert/): each writes one fragment and returns the byte
    // count that WriteFile reported. The run writes the same fragments through the same writer
    // of convert/; these give the dialog's class its writer operations by their names.
    DWORD WriteKmlHeader(HANDLE hFile);
    DWORD WriteStyles(HANDLE hFile);
    DWORD WriteFolderOpen(HANDLE hFile, CString name, CString description);
    DWORD WritePointPlacemark(HANDLE hFile, CString name, CString longitude, CString latitude);
    DWORD WritePathPlacemarkOpen(HANDLE hFile, CString name);
    DWORD WriteLookAt(HANDLE hFile, CString longitude, CString latitude);
    DWORD WriteLineStringOpen(HANDLE hFile);
    DWORD WriteCoordinate(HANDLE hFile, CString longitude, CString latitude, CString height);
    DWORD WriteLineStringClose(HANDLE hFile);
    DWORD WritePlacemarkClose(HANDLE hFile);
    DWORD WriteDocumentClose(HANDLE hFile);

    // NMEA degrees-and-minutes text with its hemisphere letter to signed decimal degrees.
    static double NmeaToDegrees(const CString& coordinates);
    // Shows the system's text for the thread's last error in a box captioned "Error"
    // (ReportLastError.cpp).
    void ReportLastError();

    HICON m_hIcon = nullptr;
    CEdit m_editTilt;
    CString m_strTilt;
    CEdit m_editHeading;
    CString m_strHeading;
    CEdit m_editRange;
    CString m_strRange;
    CEdit m_editInputFile;
    CString m_strInputFile;
    CEdit m_editKmlFile;
    CString m_strKmlFile;
    SentenceFieldTable m_fields;

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* pDX) override;

    // The Convert command's two opens (ConvertCommand.cpp): the log for reading, shared for
    // reading only; the KML file's document, a new file that replaces it at the end of a run
    // that went through, with the KML file held unshared until then. KmlFileIsTheLog: whether
    // the KML file is the log open at `hInputFile`, by its identity on the disk.
    HANDLE OpenLogFile();
    HANDLE CreateKmlFile();
    bool KmlFileIsTheLog(HANDLE hInputFile);
    // Gives the document its name (CommitDocumentFile), with the last error set when it fails.
    BOOL CommitKmlFile(HANDLE hOutputFile);

    // The dialog's frame (dialog/DialogFrame.cpp): the About entry of the system menu, the
    // icons, the minimised dialog's painting.
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // The fields (Fields.cpp).
    void OnBnClickedInputBrowse();
    void OnDropFiles(HDROP hDropInfo);
    void OnBnClickedKmlBrowse();
    void OnEnChangeTilt();
    void OnEnChangeHeading();
    void OnEnChangeRange();
    void OnEnChangeKmlFile();
    void OnEnChangeInputFile();

private:
    // A failure of the writer operations: shown, and remembered when it is the KML file's.
    void ReportLastError(convert::FailedFile file) override;
    // The run's failures, shown as they come; of the rest only whether the log had a position.
    void Say(const convert::RunMessage& message) override;
    void Counted(const std::string& log, const convert::RunCounts& counts) override;

    // Reads a view field, writes its canonical integer text back to every field.
    void OnViewFieldChanged(CEdit& edit, CString& text, const char* traceName);

    convert::DocumentWriter m_output{*this};
    convert::Kml20Writer m_writer{m_output};
    // Whether the failure last shown was the KML file's, for the command's outcome.
    bool m_bKmlFileFailed = false;
    // Why the last run found no position, shown in place of "All done!"; empty after a track.
    CString m_strNoTrack;
};
