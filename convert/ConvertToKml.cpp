// The conversion run: reads the whole log, picks out the position sentences and drives the KML
// writer in the document's order.

#include <cstring>

#include "convert/LineScan.h"
#include "convert/ReadLog.h"
#include "convert/Recognition.h"
#include "dialog/Ostreldlg.h"

int CConvertDlg::ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile) {
    CString longitude;
    CString latitude;
    CString height;
    bool startWritten = false;
    bool pathOpened = false;
    bool lookAtWritten = false;
    bool lineStringOpened = false;
    m_bWriteFailed = false;
    m_lastRun = {};

    // The log is read before anything is written, so a failed read leaves the output empty.
    mfc::Buffer buffer;
    DWORD bytesRead = 0;
    if (!kml::ReadLog(hInputFile, buffer, bytesRead)) {
        ReportLastError();
        return -1;
    }

    WriteKmlHeader(hOutputFile);
    WriteStyles(hOutputFile);
    WriteFolderOpen(hOutputFile, "A path", "A description");

    // A line is taken with at most 998 characters before its line end (999 for a last line
    // without one); a longer one is skipped whole, whatever it begins with.
    constexpr DWORD kLineBuffer = 1000;
    DWORD position = 0;
    // The first report comes at the first line, the next ones a mebibyte apart.
    constexpr DWORD kProgressStep = 1 << 20;
    DWORD nextProgress = m_onProgress ? 0 : bytesRead;
    while (position < bytesRead && !m_bWriteFailed) {
        if (position >= nextProgress) {
            m_onProgress(position, bytesRead);
            nextProgress =
                bytesRead - position > kProgressStep ? position + kProgressStep : bytesRead;
        }
        const char* start = buffer.get() + position;
        const DWORD length = kml::LineLength(start, bytesRead - position);
        position += length;
        const kml::Recognition line =
            length < kLineBuffer ? kml::Recognise(start, length, m_sentenceChoice, m_lastRun)
                                 : kml::Recognition{};
        const kml::SentenceKind* kind = line.kind;
        if (kind == nullptr) {
            continue;
        }
        // Split in place: the sentence ends at its line end, or at the NUL after the log.
        const int n = SplitSentence(start);
        if (n < kind->minFields) {
            continue;
        }
        const auto field = [this](int i) { return m_fields.slot[i]; };
        if (kind->statusField >= 0 && std::strcmp(field(kind->statusField), "A") != 0) {
            continue;
        }
        // A sentence without a position (a receiver's no-fix GGA) puts no point anywhere.
        if (*field(kind->longitudeField) == '\0' || *field(kind->latitudeField) == '\0') {
            continue;
        }
        if (m_sentenceChoice.requireFix && !kml::HasValidFix(*kind, m_fields)) {
            if (!line.otherTalker) {
                m_lastRun.fixSkips.Add(start);
            }
            continue;
        }
        if (line.otherTalker) {
            ++m_lastRun.otherTalkerSentences[kml::TalkerSet::Index(start[1], start[2])];
            continue;
        }
        longitude = field(kind->longitudeField);
        latitude = field(kind->latitudeField);
        if (kind->longitudeLetterField >= 0) {
            longitude += field(kind->longitudeLetterField);
            latitude += field(kind->latitudeLetterField);
        }
        height = kind->heightField >= 0 ? field(kind->heightField) : "0";
        ++m_lastRun.positions;

        if (!startWritten) {
            WritePointPlacemark(hOutputFile, "Start", longitude, latitude);
            startWritten = true;
        }
        if (!pathOpened) {
            WritePathPlacemarkOpen(hOutputFile, "The Path");
            pathOpened = true;
        }
        if (!lookAtWritten) {
            WriteLookAt(hOutputFile, longitude, latitude);
            lookAtWritten = true;
        }
        if (!lineStringOpened) {
            WriteLineStringOpen(hOutputFile);
            lineStringOpened = true;
        }
        WriteCoordinate(hOutputFile, longitude, latitude, height);
    }

    for (kml::SkipCount* skips : {&m_lastRun.checksumSkips, &m_lastRun.fixSkips}) {
        if (skips->first != nullptr) {
            skips->firstLine = kml::LineNumberAt(
                buffer.get(), bytesRead, static_cast<std::size_t>(skips->first - buffer.get()));
            skips->first = nullptr;
        }
    }

    if (pathOpened && lineStringOpened) {
        WriteLineStringClose(hOutputFile);
        WritePlacemarkClose(hOutputFile);
    }
    if (!longitude.IsEmpty() && !latitude.IsEmpty()) {
        WritePointPlacemark(hOutputFile, "End", longitude, latitude);
    }
    WriteDocumentClose(hOutputFile);
    return m_bWriteFailed ? -1 : 0;
}
