// The conversion run: reads the whole log, picks out the position sentences and drives the KML
// writer in the document's order.

#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The length of the line at `start`, its line end ("\r" or "\n") included when it has one.
DWORD LineLength(const char* start, DWORD remaining) {
    DWORD i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; the loads stay inside the bytes that were read.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= remaining; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
        const int ends =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (ends != 0) {
            return i + static_cast<DWORD>(__builtin_ctz(static_cast<unsigned>(ends))) + 1;
        }
    }
#endif
    for (; i < remaining; ++i) {
        if (start[i] == '\r' || start[i] == '\n') {
            return i + 1;
        }
    }
    return remaining;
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
    const auto buffer = mfc::AllocateBuffer(std::size_t{size} + 1);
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
        const DWORD length = LineLength(start, bytesRead - position);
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
