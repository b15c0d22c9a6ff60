#pragma once
// Which document a run writes. The dialog writes the KML 2.0 document always; the command line
// asks for the KML 2.2 one, with what it holds, by its options.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/base/DocumentKinds.h"
#include "convert/base/TimeZone.h"

namespace convert {

// How the path is shaped: where it is split into segments, and how far it is simplified.
struct ShapeChoice {
    std::optional<double> splitTime;       // milliseconds between two fixes' timestamps
    std::optional<double> splitDistance;   // metres on the ground between two fixes
    bool splitFixLoss = false;             // at a sentence that says the fix was lost
    std::optional<double> simplify;        // metres that no fix may lie from the path
    std::optional<std::size_t> maxPoints;  // fixes that the path may hold at most

    bool Splits() const { return splitTime || splitDistance || splitFixLoss; }
};

// Which fixes the path leaves out before it is split and simplified, by what the receiver said
// of them and by the speed that two fixes imply: a fix without the value stays.
struct FilterChoice {
    std::optional<double> maxHdop;
    std::optional<unsigned> minSatellites;
    std::optional<double> maxSpeed;  // metres per second, to the fixes either side (a spike)

    bool Filters() const { return maxHdop || minSatellites || maxSpeed; }
};

enum class AltitudeMode { ClampToGround, RelativeToGround, Absolute };

// What colours the path of a KML 2.2 document, piece by piece: the fixes' altitude, or a value
// of the receiver's that can colour it (a row of kDataFields, documents/DataFields.h), cut into
// buckets at `steps` (in the value's unit, rising), or at the track's own quantiles without them.
struct ColorChoice {
    enum class By { None, Altitude, Value };
    By by = By::None;
    std::size_t value = 0;  // its row, by a value
    std::vector<double> steps;

    bool Colors() const { return by != By::None; }
};

enum class SpeedUnit { KilometresPerHour, MetresPerSecond, Knots, MilesPerHour };

// The receiver's values that a track in time carries, one bit for each row of kDataFields
// (documents/DataFields.h): all of them, unless --data says otherwise.
inline constexpr std::uint32_t kAllDataFields = 0xFFFFFFFF;

struct DocumentChoice {
    DocumentKind kind = DocumentKind::Kml20;
    std::string creator = "Ostrel";  // what a GPX document names as its maker
    bool time = false;  // the path as a track in time, and the points with their time stamps
    AltitudeMode altitude = AltitudeMode::ClampToGround;
    bool extrude = false;
    std::string lineColor = "ff0000ff";  // KML's aabbggrr
    std::string lineWidth = "5";
    // Days since 1970-01-01: the date of the first timed fix of a log without dates, and the
    // earliest date a receiver may write (an earlier one has rolled over).
    std::optional<std::int32_t> date;
    std::optional<std::int32_t> notBefore;
    ShapeChoice shape;
    FilterChoice filter;
    std::uint32_t dataFields = kAllDataFields;
    SpeedUnit speedUnit = SpeedUnit::KilometresPerHour;  // of the KML track's speed
    ColorChoice color;
    bool points = false;      // a Placemark for each fix, with its time and data
    TimeZone zone;            // of the times that people read
    bool statistics = false;  // the track's statistics printed alone (RunCounts::statistics)
    bool discard = false;     // the document read and shaped, and written nowhere

    const DocumentKindRow& Kind() const { return RowOf(kind); }
};

}  // namespace convert
