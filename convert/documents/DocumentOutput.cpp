#include "convert/documents/DocumentOutput.h"

#include <string>

#include "convert/documents/PointIcons.h"

namespace convert {

namespace {

// zlib's level for a KMZ's document: its fastest, which makes a KML document 7 to 8 times
// smaller already; 4 makes it 15% smaller at one and a half times the time, zlib's default of 6
// at three times (docs/performance.md).
constexpr int kKmzLevel = 1;

std::optional<ZipArchive> ArchiveFor(HANDLE hFile, const DocumentKindRow& kind, bool discard) {
    if (!kind.archived || discard) {
        return std::nullopt;
    }
    return std::optional<ZipArchive>(std::in_place, hFile, kKmzLevel, "doc.kml");
}

}  // namespace

DocumentOutput::DocumentOutput(ErrorSink& errors, HANDLE hFile, const DocumentKindRow& kind,
                               bool discard)
    : m_archive(ArchiveFor(hFile, kind, discard)),
      m_writer(errors, discard     ? static_cast<DocumentSink*>(&m_nowhere)
                       : m_archive ? &*m_archive
                                   : nullptr) {
    // A KMZ: the document doc.kml, and the Start and End icons it refers to first of what
    // it holds.
    if (m_archive) {
        m_archive->Attach(kKmzStartIcon, std::string(StartIconPng()));
        m_archive->Attach(kKmzEndIcon, std::string(EndIconPng()));
    }
}

void DocumentOutput::Finish() {
    if (m_archive && !m_writer.Failed() && !m_archive->Finish()) {
        m_writer.Fail();
    }
}

}  // namespace convert
