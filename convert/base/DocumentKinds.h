#pragma once
// The kinds of document a run writes, one row each: what the command line, both runs and the
// shaping of the path look up of a kind. How each is made is its writer's, in
// documents/MakeDocument.cpp, in the same order.

#include <array>
#include <cstddef>
#include <string_view>

namespace convert {

enum class DocumentKind { Kml20, Kml22, Kmz, Gpx, GeoJson };

struct DocumentKindRow {
    DocumentKind kind;
    std::string_view name;       // as a message names it
    std::string_view extension;  // of its file, in small letters
    std::string_view option;     // the command line's option that asks for it, or none
    // Written from the log's fixes once they are all read, with the receiver's data; else from
    // its GGA and RMC sentences and position reports as they come (the dialog's document).
    bool fromFixes;
    // The document goes into a KMZ archive, with its icons.
    bool archived;
};

inline constexpr std::array<DocumentKindRow, 5> kDocumentKinds = {{
    {.kind = DocumentKind::Kml20,
     .name = "KML",
     .extension = ".kml",
     .option = "",
     .fromFixes = false,
     .archived = false},
    {.kind = DocumentKind::Kml22,
     .name = "KML",
     .extension = ".kml",
     .option = "",
     .fromFixes = true,
     .archived = false},
    {.kind = DocumentKind::Kmz,
     .name = "KMZ",
     .extension = ".kmz",
     .option = "--kmz",
     .fromFixes = true,
     .archived = true},
    {.kind = DocumentKind::Gpx,
     .name = "GPX",
     .extension = ".gpx",
     .option = "--gpx",
     .fromFixes = true,
     .archived = false},
    {.kind = DocumentKind::GeoJson,
     .name = "GeoJSON",
     .extension = ".geojson",
     .option = "--geojson",
     .fromFixes = true,
     .archived = false},
}};

constexpr const DocumentKindRow& RowOf(DocumentKind kind) {
    return kDocumentKinds[static_cast<std::size_t>(kind)];
}

constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < kDocumentKinds.size(); ++i) {
        if (static_cast<std::size_t>(kDocumentKinds[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "each kind's row stands at its own place");

}  // namespace convert
