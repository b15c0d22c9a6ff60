#include "convert/documents/GpxDocument.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/documents/DataValues.h"
#include "convert/documents/FixedDecimal.h"
#include "convert/documents/FormatFragment.h"
#include "convert/documents/StatisticsTexts.h"
#include "convert/read/NmeaTime.h"

namespace convert {

namespace {

// GPX's longitudeType ends before 180: the meridian's other name, -180, is the same place,
// also for a longitude that its 11 decimals would round to 180.
double GpxLongitude(double longitude) {
    return longitude >= 179.999999999995 ? -180 : longitude;
}

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<gpx version=\"1.1\" creator=\"%s\" xmlns=\"http://www.topografix.com/GPX/1/1\"%s>\r\n"
    "\t<metadata>\r\n"
    "\t\t<name>%s</name>\r\n";
// Garmin's TrackPointExtension v2, which carries the speed and the course.
constexpr std::string_view kExtensionNamespace =
    " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"";
// The track's statistics, for people.
constexpr std::string_view kMetadataDescription = "\t\t<desc>%s</desc>\r\n";
constexpr std::string_view kTime = "\t\t<time>%s</time>\r\n";
constexpr std::string_view kBounds =
    "\t\t<bounds minlat=\"%.11f\" minlon=\"%.11f\" maxlat=\"%.11f\" maxlon=\"%.11f\"/>\r\n";
constexpr std::string_view kMetadataClose = "\t</metadata>\r\n";
constexpr std::string_view kTrackOpen =
    "\t<trk>\r\n"
    "\t\t<name>%s</name>\r\n"
    "\t\t<desc>%s</desc>\r\n";
constexpr std::string_view kSegmentOpen = "\t\t<trkseg>\r\n";
constexpr std::string_view kSegmentClose = "\t\t</trkseg>\r\n";
constexpr std::string_view kTrackClose = "\t</trk>\r\n";
constexpr std::string_view kDocumentClose = "</gpx>\r\n";

// A GPX time is an XML Schema dateTime, whose seconds end at 59: a leap second has none.
bool HasGpxTime(const Fix& fix) {
    return fix.HasTimestamp() && fix.millisecond < kMillisecondsPerDay;
}

// <name>text</name>; the text is digits and punctuation, with nothing to escape.
void AppendElement(Fragment& out, std::string_view name, std::string_view text) {
    out.Append("<");
    out.Append(name);
    out.Append(">");
    out.Append(text);
    out.Append("</");
    out.Append(name);
    out.Append(">");
}

template <typename Decimal>
void AppendDecimal(Fragment& out, std::string_view name, const Decimal& value) {
    if (value.Has()) {
        char text[16];
        AppendElement(out, name, {text, value.Format(text)});
    }
}

// GPX's kind of fix: DGPS and PPS from a GGA's quality, else a GSA's 2D or 3D.
std::string_view GpxFixType(const FixData& data) {
    if (data.HasQuality() && (data.quality == 2 || data.quality == 3)) {
        return data.quality == 2 ? "dgps" : "pps";
    }
    return data.fixType == 2 ? "2d" : data.fixType == 3 ? "3d" : "";
}

// The extension's course runs from 0 up to 360.
bool HasGpxCourse(const FixData& data) {
    return data.course.Has() && data.course.Value() < 360;
}

}  // namespace

void GpxDocument::WriteMetadata(const std::vector<Fix>& fixes, const std::string& description) {
    Fragment header;
    // The extension's namespace only where a fix has its speed or course.
    const bool extension = std::any_of(fixes.begin(), fixes.end(), [](const Fix& fix) {
        return fix.data.speed.Has() || HasGpxCourse(fix.data);
    });
    FormatFragment(header, kHeader,
                   {std::string_view(m_run.document.creator),
                    std::string_view(extension ? kExtensionNamespace : ""), m_run.inputFile});
    if (!fixes.empty()) {
        FormatFragment(header, kMetadataDescription, {std::string_view(description)});
    }
    m_writer.WriteFragment(m_hFile, header.View());
    const Fix* earliest = nullptr;
    for (const Fix& fix : fixes) {
        if (HasGpxTime(fix)) {
            earliest = earliest == nullptr || earliest->LaterThan(fix) ? &fix : earliest;
        }
    }
    if (earliest != nullptr) {
        char when[32];
        Fragment time;
        FormatFragment(time, kTime, {When(*earliest, when)});
        m_writer.WriteFragment(m_hFile, time.View());
    }
    if (!fixes.empty()) {
        const auto [south, north] =
            std::minmax_element(fixes.begin(), fixes.end(),
                                [](const Fix& a, const Fix& b) { return a.latitude < b.latitude; });
        const auto [west, east] =
            std::minmax_element(fixes.begin(), fixes.end(), [](const Fix& a, const Fix& b) {
                return GpxLongitude(a.longitude) < GpxLongitude(b.longitude);
            });
        Fragment bounds;
        FormatFragment(bounds, kBounds,
                       {south->latitude, GpxLongitude(west->longitude), north->latitude,
                        GpxLongitude(east->longitude)});
        m_writer.WriteFragment(m_hFile, bounds.View());
    }
    m_writer.WriteFragment(m_hFile, kMetadataClose);
}

void GpxDocument::WritePoint(const Fix& fix) {
    Fragment point;
    point.Append("\t\t\t<trkpt lat=\"");
    AppendFixedDecimal(point, fix.latitude);
    point.Append("\" lon=\"");
    AppendFixedDecimal(point, GpxLongitude(fix.longitude));
    point.Append("\">");
    FixTextViews texts;
    m_texts->Read(fix, texts);
    // The altitude is a plain decimal number, as the fix keeps it.
    if (!texts.altitude.empty()) {
        AppendElement(point, "ele", texts.altitude);
    }
    if (HasGpxTime(fix)) {
        char when[32];
        AppendElement(point, "time", When(fix, when));
    }
    const FixData& data = fix.data;
    char number[32];
    if (data.magneticVariation.Has()) {
        // From 0 up to 360, as GPX's degrees run: a variation to the west is 360 less it.
        const double east = data.magneticVariation.Value();
        const double degrees = east < 0 ? east + 360 : east;
        if (degrees < 360) {
            AppendElement(point, "magvar", {number, FormatRounded(degrees, 3, number)});
        }
    }
    AppendDecimal(point, "geoidheight", data.geoidSeparation);
    if (const std::string_view type = GpxFixType(data); !type.empty()) {
        AppendElement(point, "fix", type);
    }
    if (data.HasSatellites()) {
        AppendElement(point, "sat", std::to_string(data.satellites));
    }
    AppendDecimal(point, "hdop", data.hdop);
    AppendDecimal(point, "vdop", data.vdop);
    AppendDecimal(point, "pdop", data.pdop);
    AppendDecimal(point, "ageofdgpsdata", data.dgpsAge);
    if (data.HasStation()) {
        AppendElement(point, "dgpsid", std::to_string(data.dgpsStation));
    }
    const bool course = HasGpxCourse(data);
    if (data.speed.Has() || course) {
        point.Append("<extensions><gpxtpx:TrackPointExtension>");
        if (data.speed.Has()) {
            AppendElement(point, "gpxtpx:speed",
                          {number, FormatRounded(data.SpeedMetresPerSecond(), 3, number)});
        }
        if (course) {
            AppendElement(point, "gpxtpx:course", {number, data.course.Format(number)});
        }
        point.Append("</gpxtpx:TrackPointExtension></extensions>");
    }
    point.Append("</trkpt>\r\n");
    m_writer.WriteFragment(m_hFile, point.View());
}

void GpxDocument::Write(const std::vector<Fix>& fixes, bool) {
    const std::string description = StatisticsDescription(
        *m_run.counts.statistics, m_run.document.speedUnit, m_run.document.zone);
    WriteMetadata(fixes, description);
    if (!fixes.empty()) {
        Fragment open;
        FormatFragment(open, kTrackOpen, {m_run.inputFile, std::string_view(description)});
        m_writer.WriteFragment(m_hFile, open.View());
        for (std::size_t i = 0; i < fixes.size(); ++i) {
            if (i > 0 && fixes[i].segmentStart) {
                m_writer.WriteFragment(m_hFile, kSegmentClose);
            }
            if (fixes[i].segmentStart) {
                m_writer.WriteFragment(m_hFile, kSegmentOpen);
            }
            WritePoint(fixes[i]);
        }
        m_writer.WriteFragment(m_hFile, kSegmentClose);
        m_writer.WriteFragment(m_hFile, kTrackClose);
    }
    m_writer.WriteFragment(m_hFile, kDocumentClose);
}

}  // namespace convert
