#include "convert/documents/DataFields.h"

#include <charconv>

#include "convert/encode/RoundedNumber.h"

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
    // In the receiver's own unit, as it wrote it.
    if (unit == SpeedUnit::Knots && data.Has(FixValue::SpeedKnots)) {
        return data.Format(FixValue::SpeedKnots, out);
    }
    if (unit == SpeedUnit::KilometresPerHour && data.Has(FixValue::SpeedKmh)) {
        return data.Format(FixValue::SpeedKmh, out);
    }
    const std::optional<double> speed = data.SpeedMetresPerSecond();
    return speed ? FormatRounded(SpeedIn(unit, *speed), 3, out) : 0;
}

template <FixValue Value>
std::size_t Decimal(const FixData& data, SpeedUnit, char* out) {
    return data.Format(Value, out);
}

template <FixCount Count>
std::size_t Whole(const FixData& data, SpeedUnit, char* out) {
    return data.Has(Count)
               ? static_cast<std::size_t>(std::to_chars(out, out + 32, data.Get(Count)).ptr - out)
               : 0;
}

}  // namespace

const std::array<DataFieldRow, 15> kDataFields = {{
    {"speed", "speed", "", "float", Speed},
    {"course", "course", "Course (\xc2\xb0)", "float", Decimal<FixValue::Course>},
    {"hdop", "HDOP", "HDOP", "float", Decimal<FixValue::Hdop>},
    {"vdop", "VDOP", "VDOP", "float", Decimal<FixValue::Vdop>},
    {"pdop", "PDOP", "PDOP", "float", Decimal<FixValue::Pdop>},
    {"satellites", "satellites", "Satellites", "int", Whole<FixCount::Satellites>},
    {"fix", "fix quality", "Fix quality (GGA)", "int", Whole<FixCount::Quality>},
    {"fixtype", "fix type", "Fix type (GSA: 1 none, 2 2D, 3 3D)", "int", Whole<FixCount::FixType>},
    {"geoid", "geoid separation", "Geoid separation (m)", "float",
     Decimal<FixValue::GeoidSeparation>},
    {"magvar", "magnetic variation", "Magnetic variation (\xc2\xb0 east)", "float",
     Decimal<FixValue::MagneticVariation>},
    {"dgpsage", "DGPS age", "DGPS age (s)", "float", Decimal<FixValue::DgpsAge>},
    {"dgpsstation", "DGPS station", "DGPS station", "int", Whole<FixCount::DgpsStation>},
    {"laterror", "latitude error", "Latitude error (m)", "float", Decimal<FixValue::LatitudeError>},
    {"lonerror", "longitude error", "Longitude error (m)", "float",
     Decimal<FixValue::LongitudeError>},
    {"alterror", "altitude error", "Altitude error (m)", "float", Decimal<FixValue::AltitudeError>},
}};

std::uint32_t FieldsOf(const FixData& data) {
    // Without a call per row: the runs ask it of every fix, and of most fields none has one.
    const auto bit = [](bool has, int row) { return std::uint32_t{has} << row; };
    return bit(data.HasSpeed(), 0) | bit(data.Has(FixValue::Course), 1) |
           bit(data.Has(FixValue::Hdop), 2) | bit(data.Has(FixValue::Vdop), 3) |
           bit(data.Has(FixValue::Pdop), 4) | bit(data.Has(FixCount::Satellites), 5) |
           bit(data.Has(FixCount::Quality), 6) | bit(data.Has(FixCount::FixType), 7) |
           bit(data.Has(FixValue::GeoidSeparation), 8) |
           bit(data.Has(FixValue::MagneticVariation), 9) | bit(data.Has(FixValue::DgpsAge), 10) |
           bit(data.Has(FixCount::DgpsStation), 11) | bit(data.Has(FixValue::LatitudeError), 12) |
           bit(data.Has(FixValue::LongitudeError), 13) | bit(data.Has(FixValue::AltitudeError), 14);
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
