#pragma once
// The kinds of document a run writes, one row each: what the command line (its options, their
// help and its refusals), the runs and the shaping of the path look up of a kind. How each is
// made is its writer's, in documents/MakeDocument.cpp, in the same order. A new kind is a row
// here and a writer there.

#include <array>
#include <cstddef>
#include <string_view>

namespace convert {

enum class DocumentKind { Kml20, Kml22, Kmz, Gpx, GeoJson };

// What the command line may ask of a kind's document beyond its fixes: a path coloured by a
// value (--color-by) and a placemark for each fix (--points), as the KML 2.2 document draws
// them; a track in time (--time); several logs merged into it (--merge); a follow (--follow);
// standard output ("-o -").
struct KindAccepts {
    bool colorBy;
    bool points;
    bool time;
    bool merge;
    bool follow;
    bool standardOutput;
};

struct DocumentKindRow {
    DocumentKind kind;
    std::string_view name;       // as a message names it
    std::string_view title;      // as a list of kinds names it
    std::string_view extension;  // of its file, in small letters
    // The command line's option that asks for it, or none, and what its help says of it.
    std::string_view option;
    std::string_view optionHelp;
    // Written from the log's fixes once they are all read, with the receiver's data; else from
    // its GGA and RMC sentences and position reports as they come (the dialog's document).
    bool fromFixes;
    // The document goes into a KMZ archive, with its icons.
    bool archived;
    KindAccepts accepts;
};

inline constexpr std::array<DocumentKindRow, 5> kDocumentKinds = {{
    {.kind = DocumentKind::Kml20,
     .name = "KML",
     .title = "KML 2.0",
     .extension = ".kml",
     .option = "",
     .optionHelp = "",
     .fromFixes = false,
     .archived = false,
     .accepts = {.colorBy = false,
                 .points = false,
                 .time = false,
                 .merge = false,
                 .follow = true,
                 .standardOutput = true}},
    {.kind = DocumentKind::Kml22,
     .name = "KML",
     .title = "KML 2.2",
     .extension = ".kml",
     .option = "",
     .optionHelp = "",
     .fromFixes = true,
     .archived = false,
     .accepts = {.colorBy = true,
                 .points = true,
                 .time = true,
                 .merge = true,
                 .follow = true,
                 .standardOutput = true}},
    {.kind = DocumentKind::Kmz,
     .name = "KMZ",
     .title = "KMZ",
     .extension = ".kmz",
     .option = "--kmz",
     .optionHelp = "write the KML 2.2 document into a KMZ archive with its icons (the default "
                   "for a KML file named *.kmz)",
     .fromFixes = true,
     .archived = true,
     .accepts = {.colorBy = true,
                 .points = true,
                 .time = true,
                 .merge = true,
                 .follow = true,
                 .standardOutput = true}},
    {.kind = DocumentKind::Gpx,
     .name = "GPX",
     .title = "GPX",
     .extension = ".gpx",
     .option = "--gpx",
     .optionHelp = "write a GPX 1.1 document instead (the default for a file named *.gpx)",
     .fromFixes = true,
     .archived = false,
     .accepts = {.colorBy = false,
                 .points = false,
                 .time = true,
                 .merge = true,
                 .follow = true,
                 .standardOutput = true}},
    {.kind = DocumentKind::GeoJson,
     .name = "GeoJSON",
     .title = "GeoJSON",
     .extension = ".geojson",
     .option = "--geojson",
     .optionHelp = "write a GeoJSON document instead, for web maps (the default for a file "
                   "named *.geojson)",
     .fromFixes = true,
     .archived = false,
     .accepts = {.colorBy = false,
                 .points = false,
                 .time = true,
                 .merge = true,
                 .follow = true,
                 .standardOutput = true}},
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
