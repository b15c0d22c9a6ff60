/*
 * Writes a KML 2.2 document from a finished list of fixes. Write sets the order: header and
 * styles, the schema of a timed document, Start, the path in one colour or in a scale's colours,
 * End, then the single fixes and the legend where they are wanted. WriteSegment writes a stretch
 * of the path as a track, a line or a point for both kinds of path. Three members carry state
 * between the steps: m_arrowIcon from the header to the fixes, m_fields from the schema to the
 * track data, and m_depth, the extra indent while a geometry is nested.
 */
#include "convert/documents/Kml22Document.h"

#include <algorithm>
#include <cstring>

#include "convert/base/Calendar.h"
#include "convert/documents/Kml22Templates.h"
#include "convert/documents/KmlCoordinates.h"
#include "convert/documents/LegendImage.h"
#include "convert/documents/PointIcons.h"
#include "convert/documents/StatisticsTexts.h"
#include "convert/encode/FormatFragment.h"
#include "convert/encode/ZipArchive.h"
#include "convert/track/DateFilterAndSplit.h"

namespace convert {

namespace {

// ClampToGround leaves the switch for the last return, which also answers for a value outside the
// enumerators.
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

// KML 2.2's tilt runs from 0: a negative one, which the KML 2.0 document keeps, is 0.
std::string_view Kml22Tilt(std::string_view tilt) {
    // "-30" becomes "0"; an empty text is passed on as it is.
    return !tilt.empty() && tilt[0] == '-' ? std::string_view("0") : tilt;
}

// Inside a KMZ, beside the icons.
constexpr std::string_view kLegendImage = "files/legend.png";
constexpr std::string_view kArrowImage = "files/arrow.png";

}  // namespace

// Everything up to the first placemark is gathered in one Fragment and written at once. `scale` is
// null for a path without colours, and the statistics are read only with a track, when they must
// be set.
void Kml22Document::WriteHeader(bool hasTrack, const ColorScale* scale) {
    Fragment header;
    FormatFragment(header, kml22::kHeader, {Name()});
    const std::optional<TrackStatistics>& statistics = m_run.counts.statistics;
    if (hasTrack) {
        std::string description = Description();
        if (scale != nullptr) {
            description.append("\n\nColours by ").append(scale->Title()).append(":");
            for (std::size_t i = 0; i < scale->Buckets().size(); ++i) {
                // The description lists just the colours that the path uses, while the styles
                // further down are written for each bucket.
                if (scale->Used(i)) {
                    const ColorBucket& bucket = scale->Buckets()[i];
                    description.append("\n")
                        .append(RgbText(bucket.rgb))
                        .append(" ")
                        .append(bucket.label);
                }
            }
        }
        FormatFragment(header, kml22::kDescription, {std::string_view(description)});
    }
    // An archive carries its own icons, so its styles name them there; a document alone names the
    // templates' icons.
    const bool kmz = m_run.document.Kind().archived;
    FormatFragment(
        header, kml22::kStyles,
        {std::string_view(m_run.document.lineColor), std::string_view(m_run.document.lineWidth),
         kmz ? kKmzStartIcon : kml22::kStartIcon, kmz ? kKmzEndIcon : kml22::kEndIcon});
    if (m_run.document.points) {
        // The arrow goes into the archive with the style that names it.
        const bool attached = m_writer.Attach(kArrowImage, std::string(ArrowIconPng()));
        // Without an archive to attach to, the style falls back on the template's icon. WriteFixes
        // uses the same name for its headings, so the header has to be written before it.
        m_arrowIcon = attached ? kArrowImage : kml22::kArrowIcon;
        FormatFragment(header, kml22::kFixStyle, {m_arrowIcon});
    }
    if (scale != nullptr) {
        for (std::size_t i = 0; i < scale->Buckets().size(); ++i) {
            const std::string color = KmlColor(scale->Buckets()[i].rgb);
            // The bucket's index is part of the style's name, and WriteColoredPath refers to it by
            // the same index. The temporary string lives until the call ends, so the view of it
            // holds.
            FormatFragment(header, kml22::kColorStyle,
                           {std::string_view(std::to_string(i)), std::string_view(color),
                            std::string_view(m_run.document.lineWidth)});
        }
    }
    if (hasTrack) {
        header.Append(kml22::kDataOpen);
        for (const StatisticValue& value : StatisticsValues(*statistics)) {
            // A statistic without a text is left out altogether.
            if (value.text) {
                FormatFragment(header, kml22::kData,
                               {value.name, value.displayName, std::string_view(*value.text)});
            }
        }
        header.Append(kml22::kDataClose);
    }
    m_writer.WriteFragment(m_hFile, header.View());
}

// The view is of a literal and stays valid. The literal's three tabs are the deepest indent there
// can be; m_depth is set to 0, 1 or 2.
std::string_view Kml22Document::Indent() const {
    return std::string_view("\t\t\t").substr(0, m_depth);
}

// Writes a template's lines with the current indent before each, in a single write.
void Kml22Document::WriteLines(std::string_view lines) {
    if (m_depth == 0) {
        m_writer.WriteFragment(m_hFile, lines);
        return;
    }
    Fragment deeper;
    for (std::size_t from = 0; from < lines.size();) {
        // Without a further line break find gives npos, and the minimum brings it back to the last
        // character. For "a", a line break and "bc" the pieces end at 2 and at 4, so a last line
        // without a break is kept whole.
        const std::size_t end = std::min(lines.find('\n', from), lines.size() - 1) + 1;
        deeper.Append(Indent());
        deeper.Append(lines.substr(from, end - from));
        from = end;
    }
    m_writer.WriteFragment(m_hFile, deeper.View());
}

// The order of extrude, tessellate and altitudeMode is the one KML's schema sets. Tessellation is
// asked for lines alone, not for points or tracks.
void Kml22Document::WriteGeometryStart(bool tessellate) {
    if (m_run.document.extrude) {
        WriteLines(kml22::kExtrude);
    }
    if (tessellate) {
        WriteLines(kml22::kTessellate);
    }
    Fragment mode;
    FormatFragment(mode, kml22::kAltitudeMode, {AltitudeModeName(m_run.document.altitude)});
    WriteLines(mode.View());
}

// With `timed` the fix's time is written without a test, so the caller answers for its having one.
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
    // Any name but "Start" takes the end's style.
    FormatFragment(style, kml22::kStyleUrl, {std::string_view(name == "Start" ? "start" : "end")});
    m_writer.WriteFragment(m_hFile, style.View());
    m_writer.WriteFragment(m_hFile, kml22::kPointOpen);
    WriteGeometryStart(false);
    Fragment coordinates;
    FixTextViews texts;
    FormatFragment(coordinates, kml22::kPointCoordinates,
                   {fix.longitude, fix.latitude, Altitude(fix, texts)});
    m_writer.WriteFragment(m_hFile, coordinates.View());
    m_writer.WriteFragment(m_hFile, kml22::kPlacemarkClose);
}

// Writes the fixes from `begin` up to, not including, `end`: a gx:Track when timed, else a point
// for one fix and a line for more. Templates get their indent from WriteLines, while the lines of
// single fixes put `indent` in front themselves.
void Kml22Document::WriteSegment(const Fix* begin, const Fix* end, bool timed) {
    const std::string_view indent = Indent();
    if (timed) {
        // Every time first, then every position, as a track lists them.
        WriteLines(kml22::kTrackOpen);
        WriteGeometryStart(false);
        // A `when` is digits and punctuation: kWhen filled without escaping.
        static_assert(kml22::kWhen == "\t\t\t<when>%s</when>\r\n");
        for (const Fix* fix = begin; fix != end; ++fix) {
            char when[32];
            Fragment line;
            line.Append(indent);
            line.Append("\t\t\t<when>");
            line.Append(When(*fix, when));
            line.Append("</when>\r\n");
            m_writer.WriteFragment(m_hFile, line.View());
        }
        // A track pairs its n-th time with its n-th position, so this loop must run over the same
        // fixes in the same order as the one before.
        for (const Fix* fix = begin; fix != end; ++fix) {
            Fragment line;
            line.Append(indent);
            FixTextViews texts;
            FormatTrackCoordinate(line, fix->longitude, fix->latitude, Altitude(*fix, texts));
            m_writer.WriteFragment(m_hFile, line.View());
        }
        // The values are matched to the times by their place as well, and belong inside the track,
        // before it closes.
        WriteTrackData(begin, end);
        WriteLines(kml22::kTrackClose);
    } else if (end - begin == 1) {
        // A line runs between two positions at the least: a segment of one fix is its point.
        WriteLines(kml22::kPointOpen);
        WriteGeometryStart(false);
        Fragment coordinates;
        FixTextViews texts;
        FormatFragment(coordinates, kml22::kPointCoordinates,
                       {begin->longitude, begin->latitude, Altitude(*begin, texts)});
        WriteLines(coordinates.View());
    } else {
        WriteLines(kml22::kLineStringOpen);
        WriteGeometryStart(true);
        WriteLines(kml22::kCoordinatesOpen);
        for (const Fix* fix = begin; fix != end; ++fix) {
            Fragment line;
            line.Append(indent);
            FixTextViews texts;
            FormatFragment(line, kml22::kCoordinate,
                           {fix->longitude, fix->latitude, Altitude(*fix, texts)});
            m_writer.WriteFragment(m_hFile, line.View());
        }
        WriteLines(kml22::kLineStringClose);
    }
}

// Needs at least one fix, for the camera looks at the first; Write calls it only with some.
void Kml22Document::WritePath(const std::vector<Fix>& path, bool timed) {
    Fragment open;
    FormatFragment(open, kml22::kPlacemarkOpen, {std::string_view("The Path")});
    m_writer.WriteFragment(m_hFile, open.View());
    const ViewTexts& view = m_run.view;
    Fragment lookAt;
    FormatFragment(lookAt, kml22::kLookAt,
                   {path.front().longitude, path.front().latitude, view.heading,
                    Kml22Tilt(view.tilt), view.range});
    m_writer.WriteFragment(m_hFile, lookAt.View());
    if (timed) {
        // A segment that goes back in time may hold the earliest or the latest.
        const auto [earliest, latest] = std::minmax_element(
            path.begin(), path.end(), [](const Fix& a, const Fix& b) { return b.LaterThan(a); });
        // Both times go into one call, so each needs a buffer of its own.
        char begin[32];
        char end[32];
        Fragment span;
        FormatFragment(span, kml22::kTimeSpan, {When(*earliest, begin), When(*latest, end)});
        m_writer.WriteFragment(m_hFile, span.View());
    }
    Fragment style;
    FormatFragment(style, kml22::kStyleUrl, {std::string_view("path")});
    m_writer.WriteFragment(m_hFile, style.View());
    // The path has several segments when the first one ends before the path does. A single segment
    // is written without the element that would hold many.
    const bool several = SegmentEnd(path, 0) != path.size();
    if (several) {
        m_writer.WriteFragment(m_hFile, timed ? kml22::kMultiTrackOpen : kml22::kMultiGeometryOpen);
        // The segments now sit one level deeper in the enclosing element.
        m_depth = 1;
    }
    for (std::size_t begin = 0, end = 0; begin < path.size(); begin = end) {
        end = SegmentEnd(path, begin);
        WriteSegment(path.data() + begin, path.data() + end, timed);
    }
    if (several) {
        m_writer.WriteFragment(m_hFile,
                               timed ? kml22::kMultiTrackClose : kml22::kMultiGeometryClose);
        // Back to no indent, or the geometry of the End placemark would be shifted too.
        m_depth = 0;
    }
    m_writer.WriteFragment(m_hFile, kml22::kPlacemarkClose);
}

// Picks the fields that are both asked for and carried by some fix: a choice of binary 0110 and
// values of 0011 leave 0010, row 1 alone. WriteTrackData goes through the same m_fields, so its
// arrays and the schema agree.
void Kml22Document::WriteSchema(const std::vector<Fix>& path) {
    m_fields.clear();
    // With no field chosen the path is not searched for values.
    const std::uint32_t carried =
        m_run.document.dataFields != 0 ? ValuesCarried(path) & m_run.document.dataFields : 0;
    for (std::size_t i = 0; i < kDataFields.size(); ++i) {
        if ((carried >> i & 1) != 0) {
            m_fields.push_back(&kDataFields[i]);
        }
    }
    if (m_fields.empty()) {
        return;
    }
    m_writer.WriteFragment(m_hFile, kml22::kSchemaOpen);
    for (const DataFieldRow* field : m_fields) {
        Fragment line;
        FormatFragment(line, kml22::kSchemaField,
                       {field->name, field->schemaType,
                        field->displayName.empty() ? SpeedDisplayName(m_run.document.speedUnit)
                                                   : field->displayName});
        m_writer.WriteFragment(m_hFile, line.View());
    }
    m_writer.WriteFragment(m_hFile, kml22::kSchemaClose);
}

// One array per field of the schema, each running over all the fixes of the segment; without
// fields the track gets no data element.
void Kml22Document::WriteTrackData(const Fix* begin, const Fix* end) {
    if (m_fields.empty()) {
        return;
    }
    const std::string_view indent = Indent();
    WriteLines(kml22::kTrackDataOpen);
    for (const DataFieldRow* field : m_fields) {
        Fragment open;
        FormatFragment(open, kml22::kArrayOpen, {field->name});
        WriteLines(open.View());
        // Exactly one value for each time, empty where the fix has none; the lines are put
        // together in a block of a few kilobytes to a write, each from its fixed parts.
        constexpr std::string_view kOpen = "\t\t\t\t\t\t<gx:value>";
        constexpr std::string_view kClose = "</gx:value>\r\n";
        // Three tabs, 16 bytes of opening, up to 32 of value and 13 of closing: 64 bytes.
        constexpr std::size_t kLongestLine = 3 + kOpen.size() + 32 + kClose.size();
        char* const block = m_valueBlock.data();
        char* at = block;
        for (const Fix* fix = begin; fix != end; ++fix) {
            // Three bytes are copied whatever the indent, but `at` moves on by the indent's size
            // alone, so kOpen overwrites the tabs that are not wanted. With an indent of one tab,
            // kOpen starts at the second byte.
            std::memcpy(at, "\t\t\t", 3);  // the indent, of up to three tabs
            at += indent.size();
            std::memcpy(at, kOpen.data(), kOpen.size());
            at += kOpen.size();
            // FormatValue gives 0 for a missing value, which leaves the element empty and keeps
            // the count equal to the times.
            at += FormatValue(*field, fix->data, m_run.document.speedUnit, at);
            std::memcpy(at, kClose.data(), kClose.size());
            at += kClose.size();
            // Written out as soon as another longest line might not fit, so each round begins with
            // room for a whole line.
            if (at + kLongestLine > block + m_valueBlock.size()) {
                m_writer.WriteFragment(m_hFile, {block, static_cast<std::size_t>(at - block)});
                at = block;
            }
        }
        // What is left since the last full block must go out before the array is closed.
        m_writer.WriteFragment(m_hFile, {block, static_cast<std::size_t>(at - block)});
        WriteLines(kml22::kArrayClose);
    }
    WriteLines(kml22::kTrackDataClose);
}

void Kml22Document::WriteColoredPath(const std::vector<Fix>& path, const ColorScale& scale,
                                     bool timed) {
    // A run of one colour begins at the last fix of the run before, so that no gap comes
    // between them; the piece up to a fix takes that fix's colour. A segment's first fix
    // begins a run of its own.
    struct Run {
        // Both ends belong to the run, and `last` is greater than `first`.
        std::size_t first;
        std::size_t last;
        std::size_t bucket;
    };
    std::vector<Run> runs;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i].segmentStart) {
            continue;
        }
        // With the pieces up to fixes 1 to 4 in buckets 0, 0, 1, 1, the runs are 0 to 2 and 2 to
        // 4: fix 2 is in both.
        const std::size_t bucket = scale.BucketOf(i);
        // The test of `last` keeps runs from crossing a segment's start. If fix 3 starts one, the
        // run before ends at 2, and at fix 4 the 2 is not 3, so a new run begins at 3.
        if (!runs.empty() && runs.back().last == i - 1 && runs.back().bucket == bucket) {
            runs.back().last = i;
        } else {
            runs.push_back({i - 1, i, bucket});
        }
    }
    Fragment open;
    FormatFragment(open, kml22::kFolderOpen, {std::string_view(scale.Title())});
    const ViewTexts& view = m_run.view;
    // The view sits on the folder, since the path is split over several placemarks.
    FormatFragment(open, kml22::kLookAt,
                   {path.front().longitude, path.front().latitude, view.heading,
                    Kml22Tilt(view.tilt), view.range});
    m_writer.WriteFragment(m_hFile, open.View());
    if (timed) {
        // The tracks lie two levels deeper than WriteSegment's templates, inside the folder and a
        // placemark's multiple geometry.
        m_depth = 2;
        for (std::size_t bucket = 0; bucket < scale.Buckets().size(); ++bucket) {
            bool opened = false;
            // The runs are gone through once per bucket, which gathers a colour's runs in one
            // placemark. It is opened at the first run found, so an unused colour gets none.
            for (const Run& run : runs) {
                if (run.bucket != bucket) {
                    continue;
                }
                if (!opened) {
                    Fragment placemark;
                    FormatFragment(placemark, kml22::kColorTrackPlacemarkOpen,
                                   {std::string_view(scale.Buckets()[bucket].label),
                                    std::string_view(std::to_string(bucket))});
                    m_writer.WriteFragment(m_hFile, placemark.View());
                    opened = true;
                }
                // `last` is part of the run and WriteSegment stops before its end, hence the 1
                // added.
                WriteSegment(path.data() + run.first, path.data() + run.last + 1, true);
            }
            if (opened) {
                m_writer.WriteFragment(m_hFile, kml22::kColorTrackPlacemarkClose);
            }
        }
        // The End placemark and the fixes come next and are written without extra indent.
        m_depth = 0;
        m_writer.WriteFragment(m_hFile, kml22::kFolderClose);
        return;
    }
    // The start of a line is the same for each run, so it is built once. It keeps the element
    // order of WriteGeometryStart, with its tabs written out because m_depth is 0 here.
    Fragment lineOpen;
    lineOpen.Append(kml22::kColorLineOpen);
    if (m_run.document.extrude) {
        lineOpen.Append("\t\t");
        lineOpen.Append(kml22::kExtrude);
    }
    lineOpen.Append("\t\t");
    lineOpen.Append(kml22::kTessellate);
    lineOpen.Append("\t\t");
    FormatFragment(lineOpen, kml22::kAltitudeMode, {AltitudeModeName(m_run.document.altitude)});
    lineOpen.Append(kml22::kColorCoordinatesOpen);
    for (std::size_t bucket = 0; bucket < scale.Buckets().size(); ++bucket) {
        bool opened = false;
        for (const Run& run : runs) {
            if (run.bucket != bucket) {
                continue;
            }
            if (!opened) {
                Fragment placemark;
                FormatFragment(placemark, kml22::kColorPlacemarkOpen,
                               {std::string_view(scale.Buckets()[bucket].label),
                                std::string_view(std::to_string(bucket))});
                m_writer.WriteFragment(m_hFile, placemark.View());
                opened = true;
            }
            m_writer.WriteFragment(m_hFile, lineOpen.View());
            // Up to and including `last`, the fix that the next run of the segment starts from.
            for (std::size_t i = run.first; i <= run.last; ++i) {
                Fragment line;
                line.Append("\t\t");
                FixTextViews texts;
                FormatFragment(line, kml22::kCoordinate,
                               {path[i].longitude, path[i].latitude, Altitude(path[i], texts)});
                m_writer.WriteFragment(m_hFile, line.View());
            }
            m_writer.WriteFragment(m_hFile, kml22::kColorLineClose);
        }
        if (opened) {
            m_writer.WriteFragment(m_hFile, kml22::kColorPlacemarkClose);
        }
    }
    m_writer.WriteFragment(m_hFile, kml22::kFolderClose);
}

// One placemark for each fix, put together in a Fragment and written in one piece.
void Kml22Document::WriteFixes(const std::vector<Fix>& path, bool timed) {
    Fragment open;
    FormatFragment(open, kml22::kFolderOpen, {std::string_view("Fixes")});
    m_writer.WriteFragment(m_hFile, open.View());
    const std::string_view mode = AltitudeModeName(m_run.document.altitude);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Fix& fix = path[i];
        Fragment placemark;
        char when[32];
        // Not the test that the name below uses: a fix is named by HasTimestamp, and its time is
        // written out by HasWritableTime.
        const bool stamped = fix.HasWritableTime();
        // Named by its time where it has one, as people read it, else by its number.
        const std::string name = fix.HasTimestamp()
                                     ? m_run.document.zone.Text(fix.Timestamp())
                                     : std::string("Fix ").append(std::to_string(i + 1));
        FormatFragment(placemark, kml22::kFixPlacemarkOpen, {std::string_view(name)});
        // The time stamp belongs to a timed document only; the same time is listed among the data
        // in an untimed one too.
        if (timed && stamped) {
            FormatFragment(placemark, kml22::kFixTimeStamp, {When(fix, when)});
        }
        placemark.Append(kml22::kFixStyleUrl);
        char value[32];
        // Without a course the placemark has just the shared style, and its arrow is not turned.
        if (fix.data.Has(FixValue::Course)) {
            FormatFragment(
                placemark, kml22::kFixHeading,
                {std::string_view(value, fix.data.Format(FixValue::Course, value)), m_arrowIcon});
        }
        bool data = false;
        const auto add = [&](std::string_view name, std::string_view displayName,
                             std::string_view text) {
            // The data element is opened by the first value, so a fix without values gets no empty
            // one; the same flag decides on closing it.
            if (!data) {
                placemark.Append(kml22::kFixDataOpen);
                data = true;
            }
            FormatFragment(placemark, kml22::kFixData, {name, displayName, text});
        };
        if (stamped) {
            add("time", "Time (UTC)", When(fix, when));
        }
        for (std::size_t f = 0; f < kDataFields.size(); ++f) {
            const DataFieldRow& field = kDataFields[f];
            // The choice is read from the document's mask and not from m_fields, which stays empty
            // when the document is not timed.
            if ((m_run.document.dataFields >> f & 1) == 0) {
                continue;
            }
            // A length of 0 means that this fix lacks the value, and the row is passed over.
            if (const std::size_t length =
                    FormatValue(field, fix.data, m_run.document.speedUnit, value)) {
                add(field.name,
                    field.displayName.empty() ? SpeedDisplayName(m_run.document.speedUnit)
                                              : field.displayName,
                    {value, length});
            }
        }
        if (data) {
            placemark.Append(kml22::kFixDataClose);
        }
        FixTextViews texts;
        FormatFragment(placemark, kml22::kFixPoint,
                       {mode, fix.longitude, fix.latitude, Altitude(fix, texts)});
        m_writer.WriteFragment(m_hFile, placemark.View());
    }
    m_writer.WriteFragment(m_hFile, kml22::kFolderClose);
}

void Kml22Document::WriteLegend(const ColorScale& scale) {
    if (!m_writer.Attach(kLegendImage, LegendPng(scale))) {
        return;  // a KML file alone: the description holds the legend
    }
    Fragment overlay;
    FormatFragment(overlay, kml22::kLegendOverlay, {kLegendImage});
    m_writer.WriteFragment(m_hFile, overlay.View());
}

// The header needs the scale for its styles and legend text, so the scale is made first.
void Kml22Document::Write(const std::vector<Fix>& fixes, bool timed) {
    std::optional<ColorScale> scale;
    if (m_run.document.color.Colors()) {
        scale.emplace(fixes, *m_texts, m_run.document);
    }
    WriteHeader(!fixes.empty(), scale ? &*scale : nullptr);
    // Cleared here as well because WriteSchema runs only for a timed document, and fields of an
    // earlier call must not stay.
    m_fields.clear();
    if (timed) {
        WriteSchema(fixes);
    }
    // Without fixes the document is just its header and its close; the steps inside rely on a
    // first and a last fix.
    if (!fixes.empty()) {
        WritePoint("Start", fixes.front(), timed);
        // A coloured path is written in its colours alone, in time as tracks of its own.
        if (scale) {
            WriteColoredPath(fixes, *scale, timed);
        } else {
            WritePath(fixes, timed);
        }
        WritePoint("End", fixes.back(), timed);
        if (m_run.document.points) {
            WriteFixes(fixes, timed);
        }
        if (scale) {
            WriteLegend(*scale);
        }
    }
    m_writer.WriteFragment(m_hFile, kml22::kDocumentClose);
}

}  // namespace convert
