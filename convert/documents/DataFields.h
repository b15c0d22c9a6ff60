#pragma once
// The receiver's values that the documents of fixes carry, one row each, in their fixed order
// (of the KML Schema, of --data, of the bits of DocumentChoice::dataFields): where a fix keeps
// it, which fields of the sentences give it, and its name and form in each document, in the
// notes, for --data and --color-by. A new value is a row here and its fold in
// track/ReadFixData.cpp; every list of values is made from these rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/base/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "convert/track/Fix.h"
#include "convert/track/FixData.h"

namespace convert {

// Where a fix keeps a value: one of its decimals or whole numbers, or its speed (in the knots
// that it has, else from its km/h).
struct DataMember {
    enum class Of { Speed, Decimal, Count };
    Of of;
    FixValue decimal = FixValue::SpeedKnots;
    FixCount count = FixCount::Satellites;
};

// How a GPX document holds a value: an element of the point (in the schema's order) or of its
// TrackPointExtension, or none; written as the fix keeps it, or turned into GPX's own form.
enum class GpxPlace { None, Point, Extension };
enum class GpxForm {
    AsKept,
    MetresPerSecond,  // the speed
    EastTo360,        // a magnetic variation, from 0 up to 360 degrees east
    FixKind,          // "dgps" or "pps" from a GGA's quality, else "2d" or "3d" from a GSA's
};

// Whether the value can colour the path (--color-by), as numbers cut into buckets or as kinds
// with a colour each.
enum class ColorScaleOf { None, Numbers, Kinds };

struct DataFieldRow {
    std::string_view name;  // in --data, --color-by and the KML Schema
    DataMember member;
    // The fields of the sentences' records (read/Recognition.h) that give it.
    std::array<int SentenceKind::*, 2> sentenceFields;
    std::string_view noteName;      // as a note says it: "HDOP", "satellites"
    std::string_view displayName;   // with its unit; empty: the speed's, in the run's unit
    std::string_view schemaType;    // "float" or "int"
    std::string_view geoJsonArray;  // its array of GeoJSON's coordinateProperties
    GpxPlace gpxPlace;
    std::string_view gpxElement;
    int gpxOrder;  // among the point's elements, or the extension's
    GpxForm gpxForm;
    ColorScaleOf color;
    std::string_view colorTitle;  // the legend's, where it is not the display name
    bool inSpeedUnit;             // written in the unit of --speed-unit
};

// The rows' members, briefly.
namespace row {

constexpr DataMember Speed() {
    return {DataMember::Of::Speed};
}
constexpr DataMember Decimal(FixValue value) {
    return {DataMember::Of::Decimal, value};
}
constexpr DataMember Count(FixCount count) {
    return {DataMember::Of::Count, FixValue::SpeedKnots, count};
}

using K = SentenceKind;

}  // namespace row

inline constexpr std::array<DataFieldRow, 15> kDataFields = {{
    {"speed",
     row::Speed(),
     {&row::K::speedKnotsField, &row::K::speedKmhField},
     "speed",
     "",
     "float",
     "speeds",
     GpxPlace::Extension,
     "gpxtpx:speed",
     0,
     GpxForm::MetresPerSecond,
     ColorScaleOf::Numbers,
     "",
     true},
    {"course",
     row::Decimal(FixValue::Course),
     {&row::K::courseField},
     "course",
     "Course (\xc2\xb0)",
     "float",
     "courses",
     GpxPlace::Extension,
     "gpxtpx:course",
     1,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"hdop",
     row::Decimal(FixValue::Hdop),
     {&row::K::hdopField},
     "HDOP",
     "HDOP",
     "float",
     "hdops",
     GpxPlace::Point,
     "hdop",
     4,
     GpxForm::AsKept,
     ColorScaleOf::Numbers,
     "",
     false},
    {"vdop",
     row::Decimal(FixValue::Vdop),
     {&row::K::vdopField},
     "VDOP",
     "VDOP",
     "float",
     "vdops",
     GpxPlace::Point,
     "vdop",
     5,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"pdop",
     row::Decimal(FixValue::Pdop),
     {&row::K::pdopField},
     "PDOP",
     "PDOP",
     "float",
     "pdops",
     GpxPlace::Point,
     "pdop",
     6,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"satellites",
     row::Count(FixCount::Satellites),
     {&row::K::satellitesField},
     "satellites",
     "Satellites",
     "int",
     "satellites",
     GpxPlace::Point,
     "sat",
     3,
     GpxForm::AsKept,
     ColorScaleOf::Numbers,
     "",
     false},
    {"fix",
     row::Count(FixCount::Quality),
     {&row::K::fixQualityField},
     "fix quality",
     "Fix quality (GGA)",
     "int",
     "fixQualities",
     GpxPlace::Point,
     "fix",
     2,
     GpxForm::FixKind,
     ColorScaleOf::Kinds,
     "Fix",
     false},
    // GPX's fix element tells the GSA's kind where the GGA's quality says no more.
    {"fixtype",
     row::Count(FixCount::FixType),
     {&row::K::fixTypeField},
     "fix type",
     "Fix type (GSA: 1 none, 2 2D, 3 3D)",
     "int",
     "fixTypes",
     GpxPlace::None,
     "",
     0,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"geoid",
     row::Decimal(FixValue::GeoidSeparation),
     {&row::K::geoidField},
     "geoid separation",
     "Geoid separation (m)",
     "float",
     "geoidSeparations",
     GpxPlace::Point,
     "geoidheight",
     1,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"magvar",
     row::Decimal(FixValue::MagneticVariation),
     {&row::K::magneticVariationField},
     "magnetic variation",
     "Magnetic variation (\xc2\xb0 east)",
     "float",
     "magneticVariations",
     GpxPlace::Point,
     "magvar",
     0,
     GpxForm::EastTo360,
     ColorScaleOf::None,
     "",
     false},
    {"dgpsage",
     row::Decimal(FixValue::DgpsAge),
     {&row::K::dgpsAgeField},
     "DGPS age",
     "DGPS age (s)",
     "float",
     "dgpsAges",
     GpxPlace::Point,
     "ageofdgpsdata",
     7,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"dgpsstation",
     row::Count(FixCount::DgpsStation),
     {&row::K::dgpsStationField},
     "DGPS station",
     "DGPS station",
     "int",
     "dgpsStations",
     GpxPlace::Point,
     "dgpsid",
     8,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"laterror",
     row::Decimal(FixValue::LatitudeError),
     {&row::K::latitudeErrorField},
     "latitude error",
     "Latitude error (m)",
     "float",
     "latitudeErrors",
     GpxPlace::None,
     "",
     0,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"lonerror",
     row::Decimal(FixValue::LongitudeError),
     {&row::K::longitudeErrorField},
     "longitude error",
     "Longitude error (m)",
     "float",
     "longitudeErrors",
     GpxPlace::None,
     "",
     0,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
    {"alterror",
     row::Decimal(FixValue::AltitudeError),
     {&row::K::altitudeErrorField},
     "altitude error",
     "Altitude error (m)",
     "float",
     "altitudeErrors",
     GpxPlace::None,
     "",
     0,
     GpxForm::AsKept,
     ColorScaleOf::None,
     "",
     false},
}};

// A row's value of a fix: whether it has it, its text as the documents write it (at most 32
// bytes at `out`, 0 when it has none), and its number, the speed's in `unit`.
inline bool HasValue(const DataFieldRow& row, const FixData& data) {
    switch (row.member.of) {
        case DataMember::Of::Speed:
            return data.HasSpeed();
        case DataMember::Of::Decimal:
            return data.Has(row.member.decimal);
        case DataMember::Of::Count:
            return data.Has(row.member.count);
    }
    return false;
}
std::size_t FormatValue(const DataFieldRow& row, const FixData& data, SpeedUnit unit, char* out);
std::optional<double> NumberOf(const DataFieldRow& row, const FixData& data, SpeedUnit unit);

// The row named `name`, or none.
const DataFieldRow* DataFieldNamed(std::string_view name);
inline std::size_t IndexOf(const DataFieldRow& row) {
    return static_cast<std::size_t>(&row - kDataFields.data());
}

// Which of the fields `data` has, one bit each in the rows' order.
std::uint32_t FieldsOf(const FixData& data);

// Which of the fields a fix of `fixes` has, one bit each.
std::uint32_t ValuesCarried(std::span<const Fix> fixes);

// The sentences that give a row's value, as the help names them: "RMC, VTG".
std::string SentencesOf(const DataFieldRow& row);

// The speed's display name in `unit`: "Speed (km/h)".
std::string_view SpeedDisplayName(SpeedUnit unit);
// Its symbol, "km/h", and a speed in it.
std::string_view SpeedSymbol(SpeedUnit unit);
double SpeedIn(SpeedUnit unit, double metresPerSecond);
// The unit of a symbol, as --speed-unit takes it; and every symbol, in SpeedUnit's order.
std::optional<SpeedUnit> SpeedUnitOf(std::string_view symbol);
std::span<const std::string_view> SpeedSymbols();

// The title of what colours the path: the row's in `unit`, or the altitude's.
std::string ColorTitle(const ColorChoice& color, SpeedUnit unit);

}  // namespace convert
