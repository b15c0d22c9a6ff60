#pragma once
// What a document of fixes takes of a run.

#include <string_view>

#include "convert/base/DocumentChoice.h"
#include "convert/base/RunCounts.h"
#include "convert/base/ViewTexts.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/track/SimplifyTrack.h"

namespace convert {

// The log's name as the document shows it, and its path as given where the document is of one
// log (a merge's names the document, with no path), the camera's texts, which document to
// write, where to count what its path left out, and whom to tell how far its simplification is.
struct DocumentContext {
    std::string_view inputFile;
    std::string_view logPath;
    ViewTexts view;
    const DocumentChoice& document;
    RunCounts& counts;
    const ShapeProgress& shaping;
};

}  // namespace convert
