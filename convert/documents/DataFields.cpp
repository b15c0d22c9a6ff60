#include "convert/documents/DataFields.h"

#include <charconv>

#include "convert/documents/DataValues.h"

namespace convert {

namespace {

struct SpeedUnitRow {
    double perMetrePerSecond;
    std::string_view symbol;
    std::string_view displayName;
};

// In SpeedUnit's order.
constexpr SpeedUnitRow kSpeedUnits[] = {{3.6, "km/h", "Speed (km/h)"},
                                        {1, "m/s", "Speed (m/s)"},
                                        {3600.0 / 1852.0, "kn", "Speed (kn)"},
                                        {3600.0 / 1609.344, "mph", "Speed (mph)"}};
static_assert(static_cast<int>(SpeedUnit::KilometresPerHour) == 0 &&
              static_cast<int>(SpeedUnit::MetresPerSecond) == 1 &&
              static_cast<int>(SpeedUnit::Knots) == 2 &&
              static_cast<int>(SpeedUnit::MilesPerHour) == 3);

const SpeedUnitRow& UnitRow(SpeedUnit unit) {
    return kSpeedUnits[static_cast<int>(unit)];
}

std::size_t Speed(const FixData& data, SpeedUnit unit, char* out) {
    if (!data.speed.Has()) {
        return 0;
    }
    // In the receiver's own unit, as it wrote it.
    if ((unit == SpeedUnit::Knots && !data.speedInKmh) ||
        (unit == SpeedUnit::KilometresPerHour && data.speedInKmh)) {
        return data.speed.Format(out);
    }
    return FormatRounded(SpeedIn(unit, data.SpeedMetresPerSecond()), 3, out);
}

template <auto Member>
std::size_t Decimal(const FixData& data, SpeedUnit, char* out) {
    const auto& value = data.*Member;
    return value.Has() ? value.Format(out) : 0;
}

std::size_t Whole(unsigned value, char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + 32, value).ptr - out);
}

std::size_t Satellites(const FixData& data, SpeedUnit, char* out) {
    return data.HasSatellites() ? Whole(data.satellites, out) : 0;
}

std::size_t Quality(const FixData& data, SpeedUnit, char* out) {
    return data.HasQuality() ? Whole(data.quality, out) : 0;
}

std::size_t FixType(const FixData& data, SpeedUnit, char* out) {
    return data.fixType != 0 ? Whole(data.fixType, out) : 0;
}

std::size_t Station(const FixData& data, SpeedUnit, char* out) {
    return data.HasStation() ? Whole(data.dgpsStation, out) : 0;
}

}  // namespace

const std::array<DataFieldRow, 15> kDataFields = {{
    {"speed", "speed", "", "float", Speed},
    {"course", "course", "Course (\xc2\xb0)", "float", Decimal<&FixData::course>},
    {"hdop", "HDOP", "HDOP", "float", Decimal<&FixData::hdop>},
    {"vdop", "VDOP", "VDOP", "float", Decimal<&FixData::vdop>},
    {"pdop", "PDOP", "PDOP", "float", Decimal<&FixData::pdop>},
    {"satellites", "satellites", "Satellites", "int", Satellites},
    {"fix", "fix quality", "Fix quality (GGA)", "int", Quality},
    {"fixtype", "fix type", "Fix type (GSA: 1 none, 2 2D, 3 3D)", "int", FixType},
    {"geoid", "geoid separation", "Geoid separation (m)", "float",
     Decimal<&FixData::geoidSeparation>},
    {"magvar", "magnetic variation", "Magnetic variation (\xc2\xb0 east)", "float",
     Decimal<&FixData::magneticVariation>},
    {"dgpsage", "DGPS age", "DGPS age (s)", "float", Decimal<&FixData::dgpsAge>},
    {"dgpsstation", "DGPS station", "DGPS station", "int", Station},
    {"laterror", "latitude error", "Latitude error (m)", "float", Decimal<&FixData::latitudeError>},
    {"lonerror", "longitude error", "Longitude error (m)", "float",
     Decimal<&FixData::longitudeError>},
    {"alterror", "altitude error", "Altitude error (m)", "float", Decimal<&FixData::altitudeError>},
}};

std::uint32_t FieldsOf(const FixData& data) {
    // Without a call per row: the runs ask it of every fix, and of most fields none has one.
    const auto bit = [](bool has, int row) { return std::uint32_t{has} << row; };
    return bit(data.speed.Has(), 0) | bit(data.course.Has(), 1) | bit(data.hdop.Has(), 2) |
           bit(data.vdop.Has(), 3) | bit(data.pdop.Has(), 4) | bit(data.HasSatellites(), 5) |
           bit(data.HasQuality(), 6) | bit(data.fixType != 0, 7) |
           bit(data.geoidSeparation.Has(), 8) | bit(data.magneticVariation.Has(), 9) |
           bit(data.dgpsAge.Has(), 10) | bit(data.HasStation(), 11) |
           bit(data.latitudeError.Has(), 12) | bit(data.longitudeError.Has(), 13) |
           bit(data.altitudeError.Has(), 14);
}

std::uint32_t ValuesCarried(std::span<const Fix> fixes) {
    std::uint32_t carried = 0;
    const std::uint32_t all = (std::uint32_t{1} << kDataFields.size()) - 1;
    for (const Fix& fix : fixes) {
        carried |= FieldsOf(fix.data);
        if (carried == all) {
            break;
        }
    }
    return carried;
}

std::string_view SpeedDisplayName(SpeedUnit unit) {
    return UnitRow(unit).displayName;
}

std::string_view SpeedSymbol(SpeedUnit unit) {
    return UnitRow(unit).symbol;
}

double SpeedIn(SpeedUnit unit, double metresPerSecond) {
    return metresPerSecond * UnitRow(unit).perMetrePerSecond;
}

}  // namespace convert
