/*
 * Reads the values of a fix through the rows of kDataFields: a row's member says whether the value
 * is the speed, a decimal or a whole number, and the functions switch on that to give text, a
 * number or a presence bit. Bit positions and ColorChoice's value are row indexes, so the rows'
 * order ties these functions together. Speeds go through one table of factors from metres per
 * second, indexed by SpeedUnit.
 */
#include "convert/documents/DataFields.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "convert/encode/RoundedNumber.h"

namespace convert {

namespace {

struct SpeedUnitRow {
    double perMetrePerSecond;
    std::string_view displayName;
};

// In SpeedUnit's order.
constexpr SpeedUnitRow kSpeedUnits[] = {{3.6, "Speed (km/h)"},
                                        {1, "Speed (m/s)"},
                                        {3600.0 / 1852.0, "Speed (kn)"},
                                        {3600.0 / 1609.344, "Speed (mph)"}};
constexpr std::string_view kSpeedSymbols[] = {"km/h", "m/s", "kn", "mph"};
// Both arrays are indexed by the enum's value, so a reordered SpeedUnit would pair a speed with
// another unit's factor and name; this stops the build instead.
static_assert(static_cast<int>(SpeedUnit::KilometresPerHour) == 0 &&
              static_cast<int>(SpeedUnit::MetresPerSecond) == 1 &&
              static_cast<int>(SpeedUnit::Knots) == 2 &&
              static_cast<int>(SpeedUnit::MilesPerHour) == 3);

const SpeedUnitRow& UnitRow(SpeedUnit unit) {
    return kSpeedUnits[static_cast<int>(unit)];
}

}  // namespace

// Returns the length written, with no terminator; 0 means no value, while a speed of zero still
// gives the one byte "0". `out` needs room for 32 bytes.
std::size_t FormatValue(const DataFieldRow& row, const FixData& data, SpeedUnit unit, char* out) {
    switch (row.member.of) {
        case DataMember::Of::Speed: {
            // In the receiver's own unit, as it wrote it.
            if (unit == SpeedUnit::Knots && data.Has(FixValue::SpeedKnots)) {
                return data.Format(FixValue::SpeedKnots, out);
            }
            if (unit == SpeedUnit::KilometresPerHour && data.Has(FixValue::SpeedKmh)) {
                return data.Format(FixValue::SpeedKmh, out);
            }
            // Any other pairing of units is converted and rounded to three decimals: 10 m/s in
            // knots is 19.4384..., written "19.438".
            const std::optional<double> speed = data.SpeedMetresPerSecond();
            return speed ? FormatRounded(SpeedIn(unit, *speed), 3, out) : 0;
        }
        case DataMember::Of::Decimal:
            return data.Format(row.member.decimal, out);
        case DataMember::Of::Count:
            return data.Has(row.member.count)
                       ? static_cast<std::size_t>(
                             std::to_chars(out, out + 32, data.Get(row.member.count)).ptr - out)
                       : 0;
    }
    return 0;
}

// Unlike FormatValue, this converts the speed from metres per second in every unit and leaves it
// unrounded, so it can differ slightly from the written text.
std::optional<double> NumberOf(const DataFieldRow& row, const FixData& data, SpeedUnit unit) {
    // The speed is dereferenced below without a check of its own, which relies on HasSpeed and
    // SpeedMetresPerSecond agreeing.
    if (!HasValue(row, data)) {
        return std::nullopt;
    }
    switch (row.member.of) {
        case DataMember::Of::Speed:
            return SpeedIn(unit, *data.SpeedMetresPerSecond());
        case DataMember::Of::Decimal:
            return data.Value(row.member.decimal);
        case DataMember::Of::Count:
            return data.Get(row.member.count);
    }
    return std::nullopt;
}

// The match is exact, case included. The result points into kDataFields itself, as IndexOf needs
// for its pointer subtraction.
const DataFieldRow* DataFieldNamed(std::string_view name) {
    const auto row = std::find_if(kDataFields.begin(), kDataFields.end(),
                                  [name](const DataFieldRow& field) { return field.name == name; });
    return row == kDataFields.end() ? nullptr : &*row;
}

std::uint32_t FieldsOf(const FixData& data) {
    // Unrolled, each row's member known: the runs ask it of every fix.
    return [&data]<std::size_t... Row>(std::index_sequence<Row...>) {
        // Row i sets bit i: a fix with only speed (row 0) and hdop (row 2) gives 1 | 4 = 5.
        return ((std::uint32_t{HasValue(kDataFields[Row], data)} << Row) | ...);
    }
    (std::make_index_sequence<kDataFields.size()>());
}

std::uint32_t ValuesCarried(std::span<const Fix> fixes) {
    std::uint32_t carried = 0;
    // With 15 rows this is 32767, the low 15 bits set; once they are all found, later fixes can
    // add nothing. The shift needs fewer than 32 rows.
    const std::uint32_t all = (std::uint32_t{1} << kDataFields.size()) - 1;
    for (const Fix& fix : fixes) {
        carried |= FieldsOf(fix.data);
        if (carried == all) {
            break;
        }
    }
    return carried;
}

std::string SentencesOf(const DataFieldRow& row) {
    std::string names;
    for (const SentenceKind* kind : kinds::kNmeaKinds) {
        // A row with a single field leaves the second pointer null, and a negative index marks a
        // sentence kind without that field.
        const bool gives = std::any_of(
            row.sentenceFields.begin(), row.sentenceFields.end(),
            [kind](int SentenceKind::*field) { return field != nullptr && kind->*field >= 0; });
        if (gives) {
            names.append(names.empty() ? "" : ", ").append(kind->tag);
        }
    }
    return names;
}

std::string_view SpeedDisplayName(SpeedUnit unit) {
    return UnitRow(unit).displayName;
}

std::string_view SpeedSymbol(SpeedUnit unit) {
    return kSpeedSymbols[static_cast<int>(unit)];
}

double SpeedIn(SpeedUnit unit, double metresPerSecond) {
    return metresPerSecond * UnitRow(unit).perMetrePerSecond;
}

std::optional<SpeedUnit> SpeedUnitOf(std::string_view symbol) {
    const auto found = std::find(std::begin(kSpeedSymbols), std::end(kSpeedSymbols), symbol);
    // The symbol's position is the enum's value: "kn" is at 2, which is Knots.
    return found == std::end(kSpeedSymbols)
               ? std::nullopt
               : std::optional(static_cast<SpeedUnit>(found - std::begin(kSpeedSymbols)));
}

std::span<const std::string_view> SpeedSymbols() {
    return kSpeedSymbols;
}

std::string ColorTitle(const ColorChoice& color, SpeedUnit unit) {
    if (color.by == ColorChoice::By::Altitude) {
        return "Altitude (m)";
    }
    if (color.by == ColorChoice::By::None) {
        return "";
    }
    // `value` is read as a row index only once altitude and none are ruled out. The speed row has
    // neither title nor display name of its own, so it takes the unit's, such as "Speed (kn)";
    // "fix" gives "Fix", "hdop" its display name.
    const DataFieldRow& row = kDataFields[color.value];
    return std::string(!row.colorTitle.empty() ? row.colorTitle
                       : row.inSpeedUnit       ? SpeedDisplayName(unit)
                                               : row.displayName);
}

}  // namespace convert
