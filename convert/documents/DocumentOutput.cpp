#include "convert/documents/DocumentOutput.h"

namespace convert {

namespace {

// zlib's level for a KMZ's document: its fastest, which makes a KML document 7 to 8 times
// smaller already; 4 makes it 15% smaller at one and a half times the time, zlib's default of 6
// at three times (docs/performance.md).
constexpr int kKmzLevel = 1;

std::optional<KmzArchive> ArchiveFor(HANDLE hFile, const DocumentKindRow& kind, bool discard) {
    if (!kind.archived || discard) {
        return std::nullopt;
    }
    return std::optional<KmzArchive>(std::in_place, hFile, kKmzLevel);
}

}  // namespace

DocumentOutput::DocumentOutput(ErrorSink& errors, HANDLE hFile, const DocumentKindRow& kind,
                               bool discard)
    : m_archive(ArchiveFor(hFile, kind, discard)),
      m_writer(errors, discard     ? static_cast<FragmentSink*>(&m_nowhere)
                       : m_archive ? &*m_archive
                                   : nullptr) {}

void DocumentOutput::Finish() {
    if (m_archive && !m_writer.Failed() && !m_archive->Finish()) {
        m_writer.Fail();
    }
}

}  // namespace convert
