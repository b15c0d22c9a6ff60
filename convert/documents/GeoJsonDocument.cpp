/*
 * Builds the GeoJSON text in m_block and hands it to the writer in pieces. Write opens the
 * collection, adds the Start point, gathers the track's properties, drops segments of one fix and
 * passes the rest to WriteTrack, which ends the properties and adds the geometry; the End point
 * and the closing brackets follow. The brackets are plain text spread over these methods, so a
 * change in one must be matched in the others. WriteArray gives the time, value and coordinate
 * arrays one shape, and Flush empties the block on the way.
 */
#include "convert/documents/GeoJsonDocument.h"

#include <algorithm>
#include <array>

#include "convert/base/Calendar.h"
#include "convert/documents/DataFields.h"
#include "convert/documents/StatisticsTexts.h"
#include "convert/encode/FixedDecimal.h"
#include "convert/encode/JsonText.h"
#include "convert/encode/RoundedNumber.h"
#include "convert/track/DateFilterAndSplit.h"

namespace convert {

namespace {

// A threshold, not a limit: Flush compares the size after a value is added, so a block can run
// past it.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

void GeoJsonDocument::Flush(bool always) {
    if (always || m_block.size() >= kBlock) {
        m_writer.WriteFragment(m_hFile, m_block);
        m_block.clear();
    }
}

// The text is put together in a Fragment and copied to `out` without a terminating zero, so
// callers go by the returned length.
std::size_t GeoJsonDocument::Position(const Fix& fix, bool height, char* out) const {
    Fragment position;
    position.Append("[");
    AppendFixedDecimal(position, fix.longitude);
    position.Append(", ");
    AppendFixedDecimal(position, fix.latitude);
    // The separation turns the height above the geoid into one above the ellipsoid: 100 and 47.5
    // give 147.5. Where either is missing, the position stays at two numbers.
    if (const std::optional<double> altitude = height ? AltitudeOf(fix, *m_texts) : std::nullopt;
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
    // Start comes right after the opening bracket of the features; another name follows a feature
    // and needs the comma.
    point.Append(name == "Start" ? "\n" : ",\n");
    point.Append("{\"type\": \"Feature\", \"properties\": {\"name\": ");
    AppendJsonString(point, name);
    point.Append("}, \"geometry\": {\"type\": \"Point\", \"coordinates\": ");
    char position[kLongestPosition];
    // A point is a geometry of its own, so it shows its height even where the track's positions go
    // without.
    point.Append({position, Position(fix, true, position)});
    point.Append("}}");
    m_block.append(point.View());
}

template <typename Value>
void GeoJsonDocument::WriteArray(const std::vector<Fix>& fixes, bool multi, bool quoted,
                                 Value value) {
    m_block += multi ? "[[" : "[";
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        if (i > 0) {
            // Without `multi` no fix after the first may start a segment, or the brackets would
            // not pair. Two segments of two and three fixes give [[a, b], [c, d, e]].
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
    AppendJsonString(properties, Name());
    if (!m_run.logPath.empty()) {
        properties.Append(", \"log\": ");
        AppendJsonString(properties, m_run.logPath);
    }
    // The first time in path order, which need not be the earliest.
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
    // A line runs between two positions at the least: a segment of one fix is left out of them.
    std::vector<Fix> kept;
    // Segments of 1, 4 and 1 fixes leave `lines` at 1 and add 2 to leftOutSingleFixes.
    std::size_t lines = 0;
    for (std::size_t begin = 0, end = 0; begin < fixes.size(); begin = end) {
        end = SegmentEnd(fixes, begin);
        if (end - begin == 1) {
            ++m_run.counts.leftOutSingleFixes;
        } else {
            ++lines;
        }
    }
    if (m_run.counts.leftOutSingleFixes != 0) {
        for (std::size_t begin = 0, end = 0; begin < fixes.size(); begin = end) {
            end = SegmentEnd(fixes, begin);
            if (end - begin > 1) {
                kept.insert(kept.end(), fixes.begin() + static_cast<std::ptrdiff_t>(begin),
                            fixes.begin() + static_cast<std::ptrdiff_t>(end));
                // The index is that of the segment's first copied fix: with 4 kept and 3 added it
                // is 7 - 3 = 4. The mark keeps WriteArray's breaks where the segments begin.
                kept[kept.size() - (end - begin)].segmentStart = true;
            }
        }
    }
    // `kept` is filled only when a segment was left out. Empty with lines counted, it means that
    // nothing was dropped and `fixes` serves as it is; empty without lines, it goes on as the
    // empty track.
    WriteTrack(kept.empty() && lines != 0 ? fixes : kept, lines);
    WritePoint("End", fixes.back());
    m_block += "\n]}\n";
    Flush(true);
}

void GeoJsonDocument::WriteTrack(const std::vector<Fix>& fixes, std::size_t lines) {
    // The first brace closes the properties that Write left open.
    if (lines == 0) {
        m_block += "},\n\"geometry\": null}";
        return;
    }
    const bool multi = lines > 1;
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
        // Bit n stands for row n of kDataFields: a mask of binary 101 writes rows 0 and 2.
        if ((carried >> field & 1) == 0) {
            continue;
        }
        m_block += ",\n\"";
        const DataFieldRow& row = kDataFields[field];
        m_block += row.geoJsonArray;
        m_block += "\": ";
        WriteArray(fixes, multi, false, [&row](const Fix& fix, char* out) {
            return FormatValue(row, fix.data, SpeedUnit::MetresPerSecond, out);
        });
    }
    m_block += "}},\n\"geometry\": {\"type\": \"";
    m_block += multi ? "MultiLineString" : "LineString";
    m_block += "\", \"coordinates\": ";
    // Heights where every fix has one, else none: one dimension for every position.
    const auto heightless =
        static_cast<DWORD>(std::count_if(fixes.begin(), fixes.end(), [this](const Fix& fix) {
            return !fix.data.Has(FixValue::GeoidSeparation) || !AltitudeOf(fix, *m_texts);
        }));
    const bool heights = heightless == 0;
    // Counted only for a mixed track: 3 of 100 fixes without a height cost the others theirs,
    // while 100 of 100 lose nothing.
    if (heightless != 0 && heightless != fixes.size()) {
        m_run.counts.heightlessFixes = heightless;
    }
    WriteArray(fixes, multi, false,
               [this, heights](const Fix& fix, char* out) { return Position(fix, heights, out); });
    m_block += "}}";
}

}  // namespace convert
