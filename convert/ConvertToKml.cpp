// The conversion run: reads the whole log, picks out the position sentences and drives the KML
// writer in the document's order.

#include <cstring>
#include <string_view>

#include "convert/LineScan.h"
#include "dialog/Ostreldlg.h"
#include "platform/mfc/CMemoryException.h"

namespace {

// One kind of position sentence: how it is recognised and which fields give its position.
// A letter field of -1 means the coordinate field is taken alone.
struct SentenceKind {
    std::string_view tag;
    int minFields;
    int longitudeField;
    int longitudeLetterField;
    int latitudeField;
    int latitudeLetterField;
    int heightField;  // -1: the height is "0"
    int statusField;  // -1: no status to test; otherwise it must be exactly "A"
};

constexpr SentenceKind kSentenceKinds[] = {
    {"+WGPSPOS:2", 6, 4, -1, 3, -1, 5, -1},
    {"$GPGGA", 10, 4, 5, 2, 3, 9, -1},
    {"$GPRMC", 7, 5, 6, 3, 4, -1, 2},
};

const SentenceKind* Recognise(const char* line, std::size_t length) {
    if (length == 0 || (line[0] != '$' && line[0] != '+')) {
        return nullptr;  // most lines of a log, and every line end of "\r\n"
    }
    for (const SentenceKind& kind : kSentenceKinds) {
        if (length >= kind.tag.size() && std::memcmp(line, kind.tag.data(), kind.tag.size()) == 0) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace

int CConvertDlg::ConvertToKml(HANDLE hInputFile, HANDLE hOutputFile) {
    CString longitude;
    CString latitude;
    CString height;
    bool startWritten = false;
    bool pathOpened = false;
    bool lookAtWritten = false;
    bool lineStringOpened = false;
    m_bWriteFailed = false;

    // A log of exactly 0xFFFFFFFF bytes reports its size as INVALID_FILE_SIZE with no error.
    SetLastError(NO_ERROR);
    const DWORD size = GetFileSize(hInputFile, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        ReportLastError();
        return -1;
    }

    // The log is read before anything is written, so a failed read leaves the output empty.
    // The byte after the log does not fit a 32-bit size_t for the largest log: out of memory.
    std::size_t bufferSize = 0;
    if (__builtin_add_overflow(std::size_t{size}, std::size_t{1}, &bufferSize)) {
        throw CMemoryException{};
    }
    const auto buffer = mfc::AllocateBuffer(bufferSize);
    DWORD bytesRead = 0;
    if (!ReadFile(hInputFile, buffer.get(), size, &bytesRead, nullptr)) {
        ReportLastError();
        return -1;
    }

    WriteKmlHeader(hOutputFile);
    WriteStyles(hOutputFile);
    WriteFolderOpen(hOutputFile, "A path", "A description");

    char line[1000];
    DWORD position = 0;
    while (position < bytesRead && !m_bWriteFailed) {
        const char* start = buffer.get() + position;
        const DWORD length = kml::LineLength(start, bytesRead - position);
        position += length;
        // A line that does not fit the buffer is skipped whole, whatever it begins with.
        const SentenceKind* kind = length < sizeof line ? Recognise(start, length) : nullptr;
        if (kind == nullptr) {
            continue;
        }
        std::memcpy(line, start, length);
        line[length] = '\0';

        const int n = SplitSentence(line);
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
        longitude = field(kind->longitudeField);
        latitude = field(kind->latitudeField);
        if (kind->longitudeLetterField >= 0) {
            longitude += field(kind->longitudeLetterField);
            latitude += field(kind->latitudeLetterField);
        }
        height = kind->heightField >= 0 ? field(kind->heightField) : "0";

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
