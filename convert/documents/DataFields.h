#pragma once
// The receiver's values that a KML track in time carries, in their fixed order: one row each,
// with its name (in the Schema and for --data), its name for people with its unit, and how a
// fix's value is written. Numbers only; a fix without the value has an empty one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "convert/base/DocumentChoice.h"
#include "convert/track/Fix.h"
#include "convert/track/FixData.h"

namespace convert {

struct DataFieldRow {
    std::string_view name;
    std::string_view noteName;     // as a note says it: "HDOP", "satellites"
    std::string_view displayName;  // the speed's says the run's unit
    std::string_view type;         // the Schema's: "float" or "int"
    // The value's text into `out` (at most 32 bytes), or 0 when the fix has none.
    std::size_t (*format)(const FixData& data, SpeedUnit unit, char* out);
};

extern const std::array<DataFieldRow, 15> kDataFields;

// Which of the fields `data` has, one bit each in the rows' order: those whose format gives text.
std::uint32_t FieldsOf(const FixData& data);

// Which of the fields a fix of `fixes` has, one bit each.
std::uint32_t ValuesCarried(std::span<const Fix> fixes);

// The speed's display name in `unit`: "Speed (km/h)".
std::string_view SpeedDisplayName(SpeedUnit unit);
// Its symbol, "km/h", and a speed in it.
std::string_view SpeedSymbol(SpeedUnit unit);
double SpeedIn(SpeedUnit unit, double metresPerSecond);

}  // namespace convert
