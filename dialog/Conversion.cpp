// The converter dialog's conversion operations: a request to the run of convert/ with the
// dialog's texts and field table, and the writer of convert/.

#include <string>

#include "convert/read/NmeaToDegrees.h"
#include "convert/read/SplitSentence.h"
#include "convert/runs/Run.h"
#include "convert/runs/RunNotes.h"
#include "dialog/Ostreldlg.h"

// Runs the conversion on handles that stay the caller's: ConvertCommand closes or commits them
// afterwards. The dialog passes itself to the run to receive its messages and counts. Any result
// other than Done becomes -1, on which ConvertCommand closes the document without committing it.
int CConvertDlg::ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile) {
    convert::RunRequest request;
    request.logs = {std::string(m_strInputFile.View())};
    request.range = m_strRange.View();
    request.tilt = m_strTilt.View();
    request.heading = m_strHeading.View();
    request.files = convert::OpenFiles{hInputFile, hOutputFile};
    request.fields = &m_fields;
    return convert::Run(request, *this) == convert::RunResult::Done ? 0 : -1;
}

// Only failures are shown; messages of other kinds are dropped. The error code travels with the
// message and is put back as the thread's last error right before reporting, since calls made in
// between may have changed it.
void CConvertDlg::Say(const convert::RunMessage& message) {
    if (message.kind == convert::RunMessage::Kind::Failure) {
        SetLastError(message.systemError);
        ReportLastError(message.file);
    }
}

namespace {

// A track without a position is no success to report: why, in the window's words, and what
// reads the log's positions when another talker gave them.
std::string NoTrackText(const convert::RunCounts& counts) {
    // The plural of "sentence" follows the count, while that of "talker" follows `several`: three
    // sentences from one talker read "3 GGA/RMC sentences of talker", without the s.
    const convert::OtherTalkerNames others = convert::OtherTalkerNamesOf(counts);
    const std::string text = "No position was found: the KML file has no track.\n";
    if (others.sentences == 0) {
        return text + "The log has no GGA or RMC sentence of talker GP.";
    }
    return text + "The log has " + std::to_string(others.sentences) +
           (others.sentences == 1 ? " GGA/RMC sentence" : " GGA/RMC sentences") + " of talker" +
           (others.several ? "s " : " ") + others.shown +
           ", which this window does not read; ostrel-convert --talker " + others.option +
           " reads them.";
}

}  // namespace

// An empty m_strNoTrack is the sign of a normal result: OnBnClickedConvert then shows kAllDone,
// and otherwise this text. The temporary string lives until the end of the statement, so its
// c_str() is valid throughout the assignment.
void CConvertDlg::Counted(const std::string&, const convert::RunCounts& counts) {
    m_strNoTrack = counts.positions == 0 ? NoTrackText(counts).c_str() : "";
}

// Uses the same field table that ConvertToKml hands to the run, so the two share its contents.
int CConvertDlg::SplitSentence(const char* sentence) {
    return convert::SplitSentence(m_fields, sentence);
}

double CConvertDlg::NmeaToDegrees(const CString& coordinates) {
    return convert::NmeaToDegrees(coordinates.View());
}

// Notes which file failed before reporting. ConvertCommand clears the flag at its start and reads
// it after a failed run, to tell KmlFileFailed from Failed; it is not cleared here.
void CConvertDlg::ReportLastError(convert::FailedFile file) {
    if (file == convert::FailedFile::Document) {
        m_bKmlFileFailed = true;
    }
    ReportLastError();
}

DWORD CConvertDlg::WriteKmlHeader(HANDLE hFile) {
    return m_writer.WriteKmlHeader(hFile, m_strInputFile.View());
}

DWORD CConvertDlg::WriteStyles(HANDLE hFile) {
    return m_writer.WriteStyles(hFile);
}

// The texts are passed on as views into the by-value parameters, which live until the call
// returns.
DWORD CConvertDlg::WriteFolderOpen(HANDLE hFile, CString name, CString description) {
    return m_writer.WriteFolderOpen(hFile, name.View(), description.View());
}

DWORD CConvertDlg::WritePointPlacemark(HANDLE hFile, CString name, CString longitude,
                                       CString latitude) {
    return m_writer.WritePointPlacemark(hFile, name.View(), longitude.View(), latitude.View());
}

DWORD CConvertDlg::WritePathPlacemarkOpen(HANDLE hFile, CString name) {
    return m_writer.WritePathPlacemarkOpen(hFile, name.View());
}

// The position comes from the caller, but range, tilt and heading are the dialog's current texts,
// which ConvertCommand passes through BoundViewTexts before a run.
DWORD CConvertDlg::WriteLookAt(HANDLE hFile, CString longitude, CString latitude) {
    return m_writer.WriteLookAt(hFile, longitude.View(), latitude.View(),
                                {m_strRange.View(), m_strTilt.View(), m_strHeading.View()});
}

DWORD CConvertDlg::WriteLineStringOpen(HANDLE hFile) {
    return m_writer.WriteLineStringOpen(hFile);
}

DWORD CConvertDlg::WriteCoordinate(HANDLE hFile, CString longitude, CString latitude,
                                   CString height) {
    return m_writer.WriteCoordinate(hFile, longitude.View(), latitude.View(), height.View());
}

DWORD CConvertDlg::WriteLineStringClose(HANDLE hFile) {
    return m_writer.WriteLineStringClose(hFile);
}

DWORD CConvertDlg::WritePlacemarkClose(HANDLE hFile) {
    return m_writer.WritePlacemarkClose(hFile);
}

DWORD CConvertDlg::WriteDocumentClose(HANDLE hFile) {
    return m_writer.WriteDocumentClose(hFile);
}
