#include "convert/documents/GpxDocument.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert/base/Calendar.h"
#include "convert/documents/DataFields.h"
#include "convert/documents/StatisticsTexts.h"
#include "convert/encode/FixedDecimal.h"
#include "convert/encode/FormatFragment.h"
#include "convert/encode/RoundedNumber.h"

namespace convert {

namespace {

// GPX's longitudeType ends before 180: the meridian's other name, -180, is the same place,
// also for a longitude that its 11 decimals would round to 180.
double GpxLongitude(double longitude) {
    // Half a unit of the 11th decimal is 0.000000000005, and 180 less that is the limit. So
    // 179.999999999996 becomes -180, while 179.99999999999 stays as it is.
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

// GPX's kind of fix: DGPS and PPS from a GGA's quality, else a GSA's 2D or 3D.
std::string_view GpxFixType(const FixData& data) {
    const unsigned quality = data.Has(FixCount::Quality) ? data.Get(FixCount::Quality) : 0;
    if (quality == 2 || quality == 3) {
        return quality == 2 ? "dgps" : "pps";
    }
    const unsigned type = data.Has(FixCount::FixType) ? data.Get(FixCount::FixType) : 0;
    return type == 2 ? "2d" : type == 3 ? "3d" : "";
}

// GPX's magnetic variation runs from 0 up to (not to) 360 degrees east: one to the west is 360
// less it, with the digits it was written with.
std::size_t GpxVariation(const WrittenDecimal& east, char* out) {
    WrittenDecimal degrees = east;
    if (east.negative) {
        std::uint64_t full = 360;
        for (int i = 0; i < east.decimals; ++i) {
            full *= 10;
        }
        degrees.digits = full - east.digits;
        degrees.negative = false;
        if (degrees.digits == full) {
            degrees.digits = 0;
        }
    }
    return degrees.Format(out);
}

// A row's value as GPX writes it, into `out` (at most 32 bytes); 0 when the fix has none.
std::size_t GpxValue(const DataFieldRow& row, const FixData& data, char* out) {
    switch (row.gpxForm) {
        case GpxForm::AsKept:
            return FormatValue(row, data, SpeedUnit::MetresPerSecond, out);
        case GpxForm::MetresPerSecond: {
            const std::optional<double> speed = data.SpeedMetresPerSecond();
            return speed ? FormatRounded(*speed, 3, out) : 0;
        }
        case GpxForm::EastTo360:
            return data.Has(row.member.decimal) ? GpxVariation(data.Get(row.member.decimal), out)
                                                : 0;
        case GpxForm::FixKind: {
            const std::string_view kind = GpxFixType(data);
            kind.copy(out, kind.size());
            return kind.size();
        }
    }
    return 0;
}

// The rows that GPX holds at `place`, in its schema's order.
std::vector<const DataFieldRow*> GpxRows(GpxPlace place) {
    std::vector<const DataFieldRow*> rows;
    for (const DataFieldRow& row : kDataFields) {
        if (row.gpxPlace == place) {
            rows.push_back(&row);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const DataFieldRow* a, const DataFieldRow* b) {
        return a->gpxOrder < b->gpxOrder;
    });
    return rows;
}

// Each value of `rows` that the fix has, as an element.
void AppendValues(Fragment& out, const std::vector<const DataFieldRow*>& rows,
                  const FixData& data) {
    char text[32];
    for (const DataFieldRow* row : rows) {
        if (const std::size_t length = GpxValue(*row, data, text)) {
            AppendElement(out, row->gpxElement, {text, length});
        }
    }
}

bool HasExtension(const FixData& data) {
    static const std::vector<const DataFieldRow*> extension = GpxRows(GpxPlace::Extension);
    return std::any_of(extension.begin(), extension.end(),
                       [&data](const DataFieldRow* row) { return HasValue(*row, data); });
}

}  // namespace

void GpxDocument::WriteMetadata(const std::vector<Fix>& fixes, const std::string& description) {
    Fragment header;
    // The extension's namespace only where a fix has its speed or course.
    const bool extension = std::any_of(fixes.begin(), fixes.end(),
                                       [](const Fix& fix) { return HasExtension(fix.data); });
    FormatFragment(header, kHeader,
                   {std::string_view(m_run.document.creator),
                    std::string_view(extension ? kExtensionNamespace : ""), Name()});
    if (!fixes.empty()) {
        FormatFragment(header, kMetadataDescription, {std::string_view(description)});
    }
    m_writer.WriteFragment(m_hFile, header.View());
    const Fix* earliest = nullptr;
    for (const Fix& fix : fixes) {
        if (fix.HasWritableTime()) {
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
    if (fix.HasWritableTime()) {
        char when[32];
        AppendElement(point, "time", When(fix, when));
    }
    static const std::vector<const DataFieldRow*> pointRows = GpxRows(GpxPlace::Point);
    static const std::vector<const DataFieldRow*> extensionRows = GpxRows(GpxPlace::Extension);
    AppendValues(point, pointRows, fix.data);
    // The extension's course runs from 0 to 360, both included.
    if (HasExtension(fix.data)) {
        point.Append("<extensions><gpxtpx:TrackPointExtension>");
        AppendValues(point, extensionRows, fix.data);
        point.Append("</gpxtpx:TrackPointExtension></extensions>");
    }
    point.Append("</trkpt>\r\n");
    m_writer.WriteFragment(m_hFile, point.View());
}

void GpxDocument::Write(const std::vector<Fix>& fixes, bool) {
    const std::string description = Description();
    WriteMetadata(fixes, description);
    if (!fixes.empty()) {
        Fragment open;
        FormatFragment(open, kTrackOpen, {Name(), std::string_view(description)});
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
