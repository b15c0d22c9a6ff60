/*
 * Drives a document from the log's first byte to its last fragment: Begin starts the reader,
 * sentences gather as fixes, and End dates, counts and shapes them before the derived class's
 * Write runs. A path shaped elsewhere enters at WriteShaped.
 */
#include "convert/documents/FixDocument.h"

#include "convert/base/Calendar.h"
#include "convert/documents/DataFields.h"
#include "convert/documents/StatisticsTexts.h"
#include "convert/track/ShapePath.h"
#include "convert/track/StatisticsSum.h"

namespace convert {

void FixDocument::Begin(const char* log, std::size_t size) {
    m_log = log;
    m_fixes.Begin(log, size);
}

void FixDocument::End() {
    m_fixes.DateFromLastEpoch();
    // Counted before ShapePath changes the fixes, so the values carried are those of the whole
    // log, not just of the path kept.
    CountReader(m_fixes, m_run.counts);
    const LogTexts texts(m_log);
    std::vector<Fix>& fixes = m_fixes.Fixes();
    m_run.counts.logHasDate = m_fixes.LogHasDate();
    WriteShaped(
        fixes,
        ShapePath(fixes, m_run.document, m_log, m_run.counts, texts, nullptr, {}, m_run.shaping),
        texts);
}

void FixDocument::WriteShaped(const std::vector<Fix>& path, bool timed, const FixTexts& texts) {
    // Lent only while Write runs, since End's texts are a local; Altitude dereferences the pointer
    // and so may be called only from within Write.
    m_texts = &texts;
    Write(path, timed);
    m_texts = nullptr;
}

void CountReader(const FixReader& reader, RunCounts& counts) {
    counts.outsideSkips = reader.Outside();
    counts.refusedValues = reader.Refused();
    // A subtraction from the running count, so a second call for the same reader would take the
    // positions off twice.
    counts.positions -= reader.Outside().count;
    counts.valuesCarried = ValuesCarried(reader.Fixes());
    counts.dataFrom = reader.DataFrom();
    counts.positionlessEpochs = reader.PositionlessEpochs();
    counts.datingEpochs = reader.DatingEpochs();
}

std::string_view FixDocument::Altitude(const Fix& fix, FixTextViews& texts) const {
    m_texts->Read(fix, texts);
    return texts.altitude.empty() ? std::string_view("0") : texts.altitude;
}

std::string_view FixDocument::Name() const {
    const std::string_view path = m_run.inputFile;
    // A stream's address ("gpsd://host:2947") is no path.
    if (path.find("://") != std::string_view::npos) {
        return path;
    }
#if defined(_WIN32)
    // The colon covers a path relative to a drive: "C:track.log" gives "track.log".
    const std::size_t folders = path.find_last_of("\\/:");
#else
    const std::size_t folders = path.rfind('/');
#endif
    const std::string_view name =
        folders == std::string_view::npos ? path : path.substr(folders + 1);
    // A path that ends in a separator leaves nothing after it and is shown whole.
    return name.empty() ? path : name;
}

std::string FixDocument::Description() const {
    std::string text = m_run.logPath.empty() ? "" : "Log: " + std::string(m_run.logPath) + "\n";
    return text + StatisticsDescription(*m_run.counts.statistics, m_run.document.speedUnit,
                                        m_run.document.zone);
}

// The view points into `buffer`, which must outlive it.
std::string_view FixDocument::When(const Fix& fix, char (&buffer)[32]) {
    return {buffer, FormatWhen(fix.day, fix.millisecond, buffer)};
}

}  // namespace convert
