/*
 * Lists the command-line options that filter, split and simplify the path, each with the function
 * that takes its value. Such a function parses and checks first: a bad value returns a message and
 * leaves `options` as it was, while a good one sets kml22Asked and stores its result under
 * options.document. Options measured in time or distance share ShapeMeasure, the flag comes from
 * Kml22Flag, and the rest parse in place because each has its own check or message.
 */
#include "cli/options/OptionGroups.h"

#include <utility>

#include "cli/options/OptionValues.h"

namespace cli {

namespace {

// Shared by --split-distance and --simplify, whose unit lists are the same; a unit added to either
// list has to be named here too.
constexpr const char* kDistanceUnits = "a number and its unit, m or km (50m, 0.5km)";

// A measure of the path's shape, which only the KML 2.2 document can draw.
OptionTake ShapeMeasure(Options& options, const char* name, std::vector<Unit> units,
                        const char* unitsText, std::optional<double>& into) {
    // The units are moved into the function, which then owns them, but `name` and `unitsText` stay
    // bare pointers and `options` and `into` stay references. String literals and kDistanceUnits
    // live long enough for the pointers.
    return [&options, name, units = std::move(units), unitsText,
            &into](const std::string& value) -> std::optional<std::string> {
        const std::optional<double> taken = TakeMeasure(value, units);
        if (!taken) {
            return "invalid --" + std::string(name) + " '" + Shown(value) + "': " + unitsText;
        }
        options.kml22Asked = true;
        into = taken;
        return std::nullopt;
    };
}

}  // namespace

// The records refer to `options`, so it must stay in place for as long as they are used. The unit
// sizes decide what is stored: milliseconds for --split-time, so 90s gives 90000, and metres for
// the distances, so 1.5km gives 1500.
std::vector<OptionRecord> ShapeOptions(Options& options) {
    return {
        {"max-hdop", 0, "X",
         "write a KML 2.2 document whose path leaves out the fixes\n"
         "whose HDOP is above X (a fix without one stays)",
         [&options](const std::string& value) -> std::optional<std::string> {
             // The only unit has an empty name, so just a bare number matches: "2.5" gives 2.5,
             // and "2.5m" is refused.
             const std::optional<double> hdop = TakeMeasure(value, {{"", 1}});
             if (!hdop) {
                 return "invalid --max-hdop '" + Shown(value) + "': a number such as 2.5";
             }
             options.kml22Asked = true;
             options.document.filter.maxHdop = hdop;
             return std::nullopt;
         }},
        {"min-satellites", 0, "N",
         "write a KML 2.2 document whose path leaves out the fixes\n"
         "of fewer than N satellites (a fix without a count stays)",
         [&options](const std::string& value) -> std::optional<std::string> {
             unsigned n = 0;
             // A number too large for `n` or one with other characters after it fails in
             // TakeWholeNumber; 0 and 255 parse, and are refused by the range.
             if (!TakeWholeNumber(value, n) || n < 1 || n > 254) {
                 return "invalid --min-satellites '" + Shown(value) + "': a count from 1 to 254";
             }
             options.kml22Asked = true;
             options.document.filter.minSatellites = n;
             return std::nullopt;
         }},
        {"max-speed", 0, "SPEED",
         "write a KML 2.2 document whose path leaves out spikes:\n"
         "fixes reached and left faster than SPEED, such as\n"
         "200km/h, 50m/s, 100kn, 120mph",
         [&options](const std::string& value) -> std::optional<std::string> {
             // Each size turns its unit into metres per second: 200km/h gives about 55.6, 100kn
             // about 51.4 and 120mph about 53.6.
             const std::optional<double> speed = TakeMeasure(
                 value,
                 {{"km/h", 1 / 3.6}, {"m/s", 1}, {"kn", 1852.0 / 3600}, {"mph", 1609.344 / 3600}});
             // TakeMeasure reads no minus sign, so the second test is there to refuse zero, as in
             // 0km/h.
             if (!speed || *speed <= 0) {
                 return "invalid --max-speed '" + Shown(value) +
                        "': a number above 0 and its unit, km/h, m/s, kn or mph (200km/h)";
             }
             options.kml22Asked = true;
             options.document.filter.maxSpeed = speed;
             return std::nullopt;
         }},
        {"split-time", 0, "DURATION",
         "write a KML 2.2 document whose path is split where two\n"
         "fixes' times lie more than DURATION apart: 90s, 5min, 2h",
         ShapeMeasure(options, "split-time", {{"s", 1e3}, {"min", 60e3}, {"h", 3600e3}},
                      "a number and its unit, s, min or h (90s, 5min, 2h)",
                      options.document.shape.splitTime)},
        {"split-distance", 0, "DISTANCE",
         "write a KML 2.2 document whose path is split where two\n"
         "fixes lie more than DISTANCE apart: 200m, 1.5km",
         ShapeMeasure(options, "split-distance", {{"m", 1}, {"km", 1e3}}, kDistanceUnits,
                      options.document.shape.splitDistance)},
        {"split-fix-loss", 0, "",
         "write a KML 2.2 document whose path is split where the\n"
         "receiver lost its fix: a GGA of quality 0 or without a\n"
         "position, or an RMC of status V, which is then no fix",
         Kml22Flag(options, options.document.shape.splitFixLoss)},
        {"simplify", 0, "DISTANCE",
         "write a KML 2.2 document whose path leaves out fixes\n"
         "while every fix lies within DISTANCE of it: 5m, 0.1km",
         ShapeMeasure(options, "simplify", {{"m", 1}, {"km", 1e3}}, kDistanceUnits,
                      options.document.shape.simplify)},
        {"max-points", 0, "N",
         "write a KML 2.2 document whose path holds at most N\n"
         "fixes, leaving out those nearest it first (with\n"
         "--simplify, no more than DISTANCE takes)",
         [&options](const std::string& value) -> std::optional<std::string> {
             std::size_t n = 0;
             // 0 and 1 are refused, so a limit that is stored is at least 2.
             if (!TakeWholeNumber(value, n) || n < 2) {
                 return "invalid --max-points '" + Shown(value) +
                        "': a whole number of fixes, 2 or more";
             }
             options.kml22Asked = true;
             options.document.shape.maxPoints = n;
             return std::nullopt;
         }},
    };
}

}  // namespace cli
