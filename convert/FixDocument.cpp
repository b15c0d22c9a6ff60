/*
 * Begin keeps the log's start and readies the fix reader; End runs ShapePath on the collected
 * fixes before Write gets them.
 */
#include "convert/FixDocument.h"

#include "convert/NmeaTime.h"
#include "convert/ShapePath.h"

namespace kml {

void FixDocument::Begin(const char* log, std::size_t size) {
    m_log = log;
    m_fixes.Begin(log, size);
}

void FixDocument::End() {
    std::vector<Fix>& fixes = m_fixes.Fixes();
    m_run.counts.logHasDate = m_fixes.LogHasDate();
    const bool timed = ShapePath(fixes, m_run.document, m_log, m_run.counts);
    Write(fixes, timed);
}

// The view points into `buffer`, so the caller must keep that alive while using it.
std::string_view FixDocument::When(const Fix& fix, char (&buffer)[32]) {
    return {buffer, FormatWhen(fix.day, fix.millisecond, buffer)};
}

}  // namespace kml
