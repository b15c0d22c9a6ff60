#pragma once
// The GPX 1.1 document: the log's name, the track's time span and bounds in its metadata, and
// one track whose segments are the path's, shaped as for the KML 2.2 document. Each point has
// its position in the KML documents' degrees and, where the fix has them, its height above sea
// level and its time, and from a GGA its fix (for DGPS and PPS), satellites and HDOP.

#include <string>
#include <vector>

#include "convert/documents/FixDocument.h"

namespace convert {

class GpxDocument final : public FixDocument {
public:
    using FixDocument::FixDocument;

private:
    // Every point with the time it has: the time rules of --time decide only which are kept.
    void Write(const std::vector<Fix>& fixes, bool timed) override;
    // The name, the track's statistics in `description`, its first time and its bounds.
    void WriteMetadata(const std::vector<Fix>& fixes, const std::string& description);
    void WritePoint(const Fix& fix);
};

}  // namespace convert
