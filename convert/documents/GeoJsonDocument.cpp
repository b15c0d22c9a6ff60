#include "convert/documents/GeoJsonDocument.h"

#include <array>

#include "convert/documents/DataFields.h"
#include "convert/documents/DataValues.h"
#include "convert/documents/FixedDecimal.h"
#include "convert/documents/JsonText.h"
#include "convert/documents/StatisticsTexts.h"
#include "convert/read/NmeaTime.h"

namespace convert {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

// The arrays of coordinateProperties, in the order of kDataFields.
constexpr std::array<std::string_view, 15> kArrayNames = {"speeds",
                                                          "courses",
                                                          "hdops",
                                                          "vdops",
                                                          "pdops",
                                                          "satellites",
                                                          "fixQualities",
                                                          "fixTypes",
                                                          "geoidSeparations",
                                                          "magneticVariations",
                                                          "dgpsAges",
                                                          "dgpsStations",
                                                          "latitudeErrors",
                                                          "longitudeErrors",
                                                          "altitudeErrors"};
static_assert(kArrayNames.size() == kDataFields.size());

}  // namespace

void GeoJsonDocument::Flush(bool always) {
    if (always || m_block.size() >= kBlock) {
        m_writer.WriteFragment(m_hFile, m_block);
        m_block.clear();
    }
}

std::size_t GeoJsonDocument::Position(const Fix& fix, char* out) const {
    Fragment position;
    position.Append("[");
    AppendFixedDecimal(position, fix.longitude);
    position.Append(", ");
    AppendFixedDecimal(position, fix.latitude);
    if (const std::optional<double> altitude = AltitudeOf(fix, *m_texts);
        altitude && fix.data.Has(FixValue::GeoidSeparation)) {
        char height[32];
        position.Append(", ");
        position.Append(
            {height,
             FormatRounded(*altitude + fix.data.Value(FixValue::GeoidSeparation), 3, height)});
    }
    position.Append("]");
    const std::string_view text = position.View();
    text.copy(out, text.size());
    return text.size();
}

void GeoJsonDocument::WritePoint(std::string_view name, const Fix& fix) {
    Fragment point;
    point.Append(name == "Start" ? "\n" : ",\n");
    point.Append("{\"type\": \"Feature\", \"properties\": {\"name\": ");
    AppendJsonString(point, name);
    point.Append("}, \"geometry\": {\"type\": \"Point\", \"coordinates\": ");
    char position[kLongestPosition];
    point.Append({position, Position(fix, position)});
    point.Append("}}");
    m_block.append(point.View());
}

template <typename Value>
void GeoJsonDocument::WriteArray(const std::vector<Fix>& fixes, bool multi, bool quoted,
                                 Value value) {
    m_block += multi ? "[[" : "[";
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        if (i > 0) {
            m_block += fixes[i].segmentStart ? "],\n[" : ", ";
        }
        char text[kLongestPosition];
        const std::size_t length = value(fixes[i], text);
        if (length == 0) {
            m_block += "null";
        } else if (quoted) {
            m_block += '"';
            m_block.append(text, length);
            m_block += '"';
        } else {
            m_block.append(text, length);
        }
        Flush(false);
    }
    m_block += multi ? "]]" : "]";
}

void GeoJsonDocument::Write(const std::vector<Fix>& fixes, bool) {
    m_block = "{\"type\": \"FeatureCollection\", \"features\": [";
    if (fixes.empty()) {
        m_block += "]}\n";
        Flush(true);
        return;
    }
    WritePoint("Start", fixes.front());
    // The track: its name, its first time and its statistics.
    Fragment properties;
    properties.Append(",\n{\"type\": \"Feature\", \"properties\": {\"name\": ");
    AppendJsonString(properties, m_run.inputFile);
    for (const Fix& fix : fixes) {
        if (fix.HasWritableTime()) {
            char when[32];
            properties.Append(", \"time\": \"");
            properties.Append(When(fix, when));
            properties.Append("\"");
            break;
        }
    }
    for (const StatisticValue& statistic : StatisticsValues(*m_run.counts.statistics)) {
        properties.Append(", \"");
        properties.Append(statistic.name);
        properties.Append("\": ");
        if (!statistic.text) {
            properties.Append("null");
        } else if (statistic.isTime) {
            AppendJsonString(properties, *statistic.text);
        } else {
            properties.Append(*statistic.text);
        }
    }
    m_block.append(properties.View());
    const bool multi = m_run.counts.statistics->segments > 1;
    const auto time = [](const Fix& fix, char* out) -> std::size_t {
        return fix.HasWritableTime() ? FormatWhen(fix.day, fix.millisecond, out) : 0;
    };
    m_block += ",\n\"coordTimes\": ";
    WriteArray(fixes, multi, true, time);
    m_block += ",\n\"coordinateProperties\": {\"times\": ";
    WriteArray(fixes, multi, true, time);
    // An array for each of the receiver's values that a fix of the track has; speeds in
    // metres per second.
    const std::uint32_t carried = ValuesCarried(fixes);
    for (std::size_t field = 0; field < kDataFields.size(); ++field) {
        if ((carried >> field & 1) == 0) {
            continue;
        }
        m_block += ",\n\"";
        m_block += kArrayNames[field];
        m_block += "\": ";
        const DataFieldRow& row = kDataFields[field];
        WriteArray(fixes, multi, false, [&row](const Fix& fix, char* out) {
            return row.format(fix.data, SpeedUnit::MetresPerSecond, out);
        });
    }
    m_block += "}},\n\"geometry\": {\"type\": \"";
    m_block += multi ? "MultiLineString" : "LineString";
    m_block += "\", \"coordinates\": ";
    WriteArray(fixes, multi, false,
               [this](const Fix& fix, char* out) { return Position(fix, out); });
    m_block += "}}";
    WritePoint("End", fixes.back());
    m_block += "\n]}\n";
    Flush(true);
}

}  // namespace convert
