#include "convert/documents/MakeDocument.h"

#include <cstddef>

#include "convert/documents/GeoJsonDocument.h"
#include "convert/documents/GpxDocument.h"
#include "convert/documents/Kml20Document.h"
#include "convert/documents/Kml22Document.h"

namespace convert {

namespace {

using SentenceMaker = std::unique_ptr<SentenceSink> (*)(DocumentWriter&, HANDLE,
                                                        const DocumentContext&);
using FixMaker = std::unique_ptr<FixDocument> (*)(DocumentWriter&, HANDLE, const DocumentContext&);

// A kind's maker: of a document written from sentences, or of one written from fixes.
struct Maker {
    DocumentKind kind;
    SentenceMaker fromSentences;
    FixMaker fromFixes;
};

std::unique_ptr<SentenceSink> MakeKml20(DocumentWriter& writer, HANDLE hFile,
                                        const DocumentContext& run) {
    return std::make_unique<Kml20Document>(writer, hFile, run.inputFile, run.view);
}

template <typename Document>
std::unique_ptr<FixDocument> MakeOfFixes(DocumentWriter& writer, HANDLE hFile,
                                         const DocumentContext& run) {
    return std::make_unique<Document>(writer, hFile, run);
}

constexpr Maker kMakers[] = {
    {DocumentKind::Kml20, MakeKml20, nullptr},
    {DocumentKind::Kml22, nullptr, MakeOfFixes<Kml22Document>},
    // The archive is the run's: the document is the KML 2.2 one, with its icons' paths.
    {DocumentKind::Kmz, nullptr, MakeOfFixes<Kml22Document>},
    {DocumentKind::Gpx, nullptr, MakeOfFixes<GpxDocument>},
    {DocumentKind::GeoJson, nullptr, MakeOfFixes<GeoJsonDocument>},
};

// Kinds only: a function's address is no constant to a sanitized build's compiler. Which of
// the two makers a kind has follows its row, and each kind's document is tested.
constexpr bool MakersMatchTheRows() {
    if (std::size(kMakers) != kDocumentKinds.size()) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kMakers); ++i) {
        if (kMakers[i].kind != kDocumentKinds[i].kind) {
            return false;
        }
    }
    return true;
}
static_assert(MakersMatchTheRows(), "one maker for each kind, in the order of the rows");

}  // namespace

std::unique_ptr<SentenceSink> MakeDocument(DocumentKind kind, DocumentWriter& writer, HANDLE hFile,
                                           const DocumentContext& run) {
    const Maker& maker = kMakers[static_cast<std::size_t>(kind)];
    return RowOf(kind).fromFixes ? maker.fromFixes(writer, hFile, run)
                                 : maker.fromSentences(writer, hFile, run);
}

std::unique_ptr<FixDocument> MakeFixDocument(DocumentKind kind, DocumentWriter& writer,
                                             HANDLE hFile, const DocumentContext& run) {
    return kMakers[static_cast<std::size_t>(kind)].fromFixes(writer, hFile, run);
}

}  // namespace convert
