#pragma once

#include <optional>
#include <string_view>

#include "convert/base/DocumentChoice.h"
#include "convert/base/RunCounts.h"
#include "convert/read/Recognition.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/WinTypes.h"

// Converts `log` into `kml` as the dialog does with its default view and sentence choice, into
// the document `document` names (the dialog's own by default). NO_ERROR when the whole
// document was written and closed; otherwise the code of the first failure. `counts` tells
// what the run found.
DWORD ConvertFile(const char* log, const char* kml, convert::RunCounts& counts,
                  const convert::DocumentChoice& document = {});

// The documents the benchmarks time, each as its options choose it.
enum class BenchDocument {
    Default,
    Timed,
    TimedWithoutData,
    Simplified,
    Kmz,
    Gpx,
    Colored,
    Statistics,
    GeoJson
};

// The document's choice: the default (KML 2.0), --time, --time --data none, --time --simplify
// 5m, --kmz, --gpx, --time --color-by speed, --stats alone (no document) and --geojson, in the
// order of BenchDocument.
convert::DocumentChoice ChoiceOf(BenchDocument document);

// Each document by the name that the benchmarks' command lines give it, in BenchDocument's order.
struct BenchDocumentName {
    std::string_view name;
    BenchDocument document;
};
inline constexpr BenchDocumentName kBenchDocuments[] = {
    {"default", BenchDocument::Default},
    {"time", BenchDocument::Timed},
    {"time-without-data", BenchDocument::TimedWithoutData},
    {"simplify", BenchDocument::Simplified},
    {"kmz", BenchDocument::Kmz},
    {"gpx", BenchDocument::Gpx},
    {"color-by", BenchDocument::Colored},
    {"stats", BenchDocument::Statistics},
    {"geojson", BenchDocument::GeoJson}};

// The document of that name, or none.
std::optional<BenchDocument> BenchDocumentNamed(std::string_view name);

// Converts `log` into `out` as ChoiceOf(document) says, and says on standard error why not
// when it fails: 0 or 1, as a child process's exit status.
int ConvertForBench(const char* log, const char* out, BenchDocument document);
