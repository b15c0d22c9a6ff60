/*
 * Writes a KML 2.2 document in two stages. Begin hands the log to the fix reader and writes the
 * header; End, once the fixes are collected, dates and thins them if a track in time is asked for,
 * then writes a start point, the path and an end point, and closes the document. WritePoint and
 * WritePath both open their geometry through WriteGeometryStart. m_log is set in Begin and used
 * until End returns, for altitudes and for the places of left-out fixes, so the log's buffer must
 * live that long.
 */
#include "convert/Kml22Document.h"

#include "convert/Fragment.h"
#include "convert/Kml22Templates.h"
#include "convert/NmeaTime.h"

namespace kml {

namespace {

// The switch has no default label, so a compiler can warn when a new mode is not handled; until it
// is, such a mode falls through to clampToGround.
std::string_view AltitudeModeName(AltitudeMode mode) {
    switch (mode) {
        case AltitudeMode::RelativeToGround:
            return "relativeToGround";
        case AltitudeMode::Absolute:
            return "absolute";
        case AltitudeMode::ClampToGround:
            break;
    }
    return "clampToGround";
}

// A fix's time as a `when` text, in `buffer`.
std::string_view When(const Fix& fix, char (&buffer)[32]) {
    // The view points into `buffer`, so a caller needs one buffer for each time it uses at once.
    return {buffer, FormatWhen(fix.day, fix.millisecond, buffer)};
}

}  // namespace

void Kml22Document::Begin(const char* log, std::size_t size) {
    m_log = log;
    m_fixes.Begin(log, size);
    Fragment header;
    FormatFragment(header, kml22::kHeader,
                   {m_run.inputFile, std::string_view(m_run.document.lineColor),
                    std::string_view(m_run.document.lineWidth)});
    m_writer.WriteFragment(m_hFile, header.View());
}

// The elements go out in the order the KML 2.2 schema gives them: extrude, tessellate,
// altitudeMode. Tessellate belongs to lines, so points and tracks pass false.
void Kml22Document::WriteGeometryStart(bool tessellate) {
    if (m_run.document.extrude) {
        m_writer.WriteFragment(m_hFile, kml22::kExtrude);
    }
    if (tessellate) {
        m_writer.WriteFragment(m_hFile, kml22::kTessellate);
    }
    Fragment mode;
    FormatFragment(mode, kml22::kAltitudeMode, {AltitudeModeName(m_run.document.altitude)});
    m_writer.WriteFragment(m_hFile, mode.View());
}

// `timed` may be true only if the fix has a timestamp, which End ensures by leaving out the fixes
// without one.
void Kml22Document::WritePoint(std::string_view name, const Fix& fix, bool timed) {
    Fragment open;
    FormatFragment(open, kml22::kPlacemarkOpen, {name});
    m_writer.WriteFragment(m_hFile, open.View());
    if (timed) {
        char when[32];
        Fragment stamp;
        FormatFragment(stamp, kml22::kTimeStamp, {When(fix, when)});
        m_writer.WriteFragment(m_hFile, stamp.View());
    }
    Fragment style;
    // The name also picks the style: "Start" gets "start" and any other name gets "end", so
    // renaming the start point changes its style too.
    FormatFragment(style, kml22::kStyleUrl, {std::string_view(name == "Start" ? "start" : "end")});
    m_writer.WriteFragment(m_hFile, style.View());
    m_writer.WriteFragment(m_hFile, kml22::kPointOpen);
    WriteGeometryStart(false);
    Fragment coordinates;
    // KML puts longitude before latitude.
    FormatFragment(coordinates, kml22::kPointCoordinates,
                   {fix.longitude, fix.latitude, fix.Altitude(m_log)});
    m_writer.WriteFragment(m_hFile, coordinates.View());
    m_writer.WriteFragment(m_hFile, kml22::kPlacemarkClose);
}

// `path` must not be empty, since its first and last fixes are read without a check; End tests for
// that. The view looks at the first fix.
void Kml22Document::WritePath(const std::vector<Fix>& path, bool timed) {
    Fragment open;
    FormatFragment(open, kml22::kPlacemarkOpen, {std::string_view("The Path")});
    m_writer.WriteFragment(m_hFile, open.View());
    const ViewTexts& view = m_run.view;
    Fragment lookAt;
    FormatFragment(
        lookAt, kml22::kLookAt,
        {path.front().longitude, path.front().latitude, view.range, view.tilt, view.heading});
    m_writer.WriteFragment(m_hFile, lookAt.View());
    // Both times are formatted within one call, so each needs its own buffer; with a shared one
    // the span would begin and end at the same text.
    char begin[32];
    char end[32];
    if (timed) {
        Fragment span;
        FormatFragment(span, kml22::kTimeSpan, {When(path.front(), begin), When(path.back(), end)});
        m_writer.WriteFragment(m_hFile, span.View());
    }
    Fragment style;
    FormatFragment(style, kml22::kStyleUrl, {std::string_view("path")});
    m_writer.WriteFragment(m_hFile, style.View());
    if (timed) {
        // Every time first, then every position, as a track lists them.
        m_writer.WriteFragment(m_hFile, kml22::kTrackOpen);
        WriteGeometryStart(false);
        // A `when` is digits and punctuation: kWhen filled without escaping.
        static_assert(kml22::kWhen == "\t\t\t<when>%s</when>\r\n");
        for (const Fix& fix : path) {
            char when[32];
            Fragment line;
            line.Append("\t\t\t<when>");
            line.Append(When(fix, when));
            line.Append("</when>\r\n");
            m_writer.WriteFragment(m_hFile, line.View());
        }
        // This must go through the same fixes in the same order as the loop above, because a track
        // pairs its nth position with its nth time.
        for (const Fix& fix : path) {
            Fragment line;
            FormatTrackCoordinate(line, fix.longitude, fix.latitude, fix.Altitude(m_log));
            m_writer.WriteFragment(m_hFile, line.View());
        }
        m_writer.WriteFragment(m_hFile, kml22::kTrackClose);
    } else {
        m_writer.WriteFragment(m_hFile, kml22::kLineStringOpen);
        WriteGeometryStart(true);
        m_writer.WriteFragment(m_hFile, kml22::kCoordinatesOpen);
        for (const Fix& fix : path) {
            Fragment line;
            FormatFragment(line, kml22::kCoordinate,
                           {fix.longitude, fix.latitude, fix.Altitude(m_log)});
            m_writer.WriteFragment(m_hFile, line.View());
        }
        m_writer.WriteFragment(m_hFile, kml22::kLineStringClose);
    }
    m_writer.WriteFragment(m_hFile, kml22::kPlacemarkClose);
}

void Kml22Document::End() {
    std::vector<Fix>& fixes = m_fixes.Fixes();
    RunCounts& counts = m_run.counts;
    counts.logHasDate = m_fixes.LogHasDate();
    bool timed = false;
    if (m_run.document.time) {
        // Dating comes first, as the test below compares the timestamps.
        DateFixes(fixes, counts.logHasDate, m_run.document.date);
        // The track keeps the fixes with a timestamp later than the one kept before. Without
        // two of them the path keeps every fix, untimed.
        const auto keeps = [](const Fix& fix, const Fix* previous) {
            return fix.HasTimestamp() && (previous == nullptr || fix.LaterThan(*previous));
        };
        // This pass only counts, so the fixes are still whole if fewer than two would be kept. For
        // fixes at 10:00:00, 10:00:02, 10:00:01 and 10:00:03 it counts three: the third is not
        // later than 10:00:02, the last one kept.
        std::size_t kept = 0;
        const Fix* previous = nullptr;
        for (const Fix& fix : fixes) {
            if (keeps(fix, previous)) {
                ++kept;
                previous = &fix;
            }
        }
        timed = kept >= 2;
        // Set only when a track in time was asked for, and true when the path falls back to an
        // untimed one.
        counts.timeless = !timed;
        if (timed) {
            // Kept fixes move to the front of the same vector. `to` never passes the fix being
            // read, so no unread fix is overwritten, and fixes[to - 1] is the last one kept, as
            // `previous` was above. Both passes must use the same test, or the resized path could
            // hold fewer than the two fixes counted.
            std::size_t to = 0;
            for (const Fix& fix : fixes) {
                if (keeps(fix, to > 0 ? &fixes[to - 1] : nullptr)) {
                    fixes[to++] = fix;
                } else {
                    (fix.HasTimestamp() ? counts.unorderedFixes : counts.untimedFixes)
                        .Add(m_log + fix.line);
                }
            }
            fixes.resize(to);
        }
    }
    // Without fixes the document has no placemarks but is still closed below. A single fix serves
    // as start, path and end.
    if (!fixes.empty()) {
        WritePoint("Start", fixes.front(), timed);
        WritePath(fixes, timed);
        WritePoint("End", fixes.back(), timed);
    }
    m_writer.WriteFragment(m_hFile, kml22::kDocumentClose);
}

}  // namespace kml
