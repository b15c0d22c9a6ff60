#include "cli/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/ArgumentParser.h"
#include "cli/WrittenFiles.h"
#include "convert/read/NmeaTime.h"
#include "dialog/ViewText.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/LiveLog.h"
#include "res/Version.h"

namespace cli {

namespace {

constexpr const char* kProgram = "ostrel-convert";
constexpr double kLongestRefresh = 86400;

ParseResult UsageError(const std::string& what) {
    ParseResult result;
    result.text = std::string(kProgram) + ": " + what + "\nTry '" + kProgram + " --help'.\n";
    result.toStandardError = true;
    result.exitCode = 2;
    return result;
}

// A view value must be an integer text that its field could hold; it is then normalised as
// the field's change handler normalises what is typed into it.
bool TakeViewValue(const char* text, std::size_t fieldLimit, std::string& into) {
    const std::size_t length = std::strlen(text);
    std::size_t digitsFrom = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (length > fieldLimit || length == digitsFrom) {
        return false;
    }
    for (std::size_t i = digitsFrom; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    into = CanonicalViewText(text).GetString();
    return true;
}

// "any", or comma-separated talker ids of two capital letters each.
bool TakeTalkers(const std::string& list, convert::TalkerSet& into) {
    if (list == "any") {
        into = convert::TalkerSet::Any();
        return true;
    }
    convert::TalkerSet talkers;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        if (comma - begin != 2 || !convert::TalkerSet::IsTalker(list[begin], list[begin + 1])) {
            return false;
        }
        talkers.Add(list[begin], list[begin + 1]);
        if (comma == list.size()) {
            break;
        }
        begin = comma + 1;
    }
    into = talkers;
    return true;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// KML's colour, aabbggrr in small letters, from that or from #RRGGBB.
bool TakeColor(const std::string& text, std::string& into) {
    const bool web = text.size() == 7 && text[0] == '#';
    if (!web && text.size() != 8) {
        return false;
    }
    if (!std::all_of(text.begin() + (web ? 1 : 0), text.end(), IsHexDigit)) {
        return false;
    }
    std::string color =
        web ? "ff" + text.substr(5, 2) + text.substr(3, 2) + text.substr(1, 2) : text;
    std::transform(color.begin(), color.end(), color.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    into = color;
    return true;
}

// Digits with at most one point, at most 6 characters, not zero.
bool IsWidth(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".") {
        return false;
    }
    return text.find_first_of("123456789") != std::string::npos;
}

// A number and its unit, such as "90s" or "0.5km", as a count of the smallest unit: digits
// with at most one point, then one of the units' names exactly. No sign, no blank, no exponent.
struct Unit {
    std::string_view name;
    double size;
};

std::optional<double> TakeMeasure(const std::string& text, const std::vector<Unit>& units) {
    const std::size_t digits = std::min(text.find_first_not_of("0123456789."), text.size());
    const std::string_view number = std::string_view(text).substr(0, digits);
    if (number.find_first_of("0123456789") == std::string_view::npos ||
        std::count(number.begin(), number.end(), '.') > 1) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    for (const Unit& unit : units) {
        if (std::string_view(text).substr(digits) == unit.name) {
            return value * unit.size;
        }
    }
    return std::nullopt;
}

// A whole number written with digits alone, as the whole of `text`.
template <typename Number>
bool TakeWholeNumber(const std::string& text, Number& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The first kind whose extension ends `name`, in any letter case ("x.KMZ" the KMZ's, "x.kml"
// the KML 2.0 document's); nullptr for a name of no kind's extension.
const convert::DocumentKindRow* KindOfExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        if (extension == row.extension) {
            return &row;
        }
    }
    return nullptr;
}

// The document's kind: the one its option asks for, or else the one that --output's name asks
// for, or else KML 2.2 when an option of it was given, and KML 2.0 otherwise; the contradiction
// when two options, or an option and the name, ask for two.
std::optional<std::string> ChooseFormat(Options& options) {
    std::vector<const convert::DocumentKindRow*> asked;
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        if (options.kindAsked[static_cast<std::size_t>(row.kind)]) {
            asked.push_back(&row);
        }
    }
    if (asked.size() > 1) {
        return std::string(asked[0]->option) + " and " + std::string(asked[1]->option) +
               " ask for two formats: give one";
    }
    const convert::DocumentKindRow* chosen = asked.empty() ? nullptr : asked.front();
    if (options.output) {
        const std::string stored = kernel::StoredPath(*options.output);
        const convert::DocumentKindRow* named = KindOfExtension(stored);
        if (chosen != nullptr && named != nullptr && named->extension != chosen->extension) {
            return std::string(chosen->option) + " writes a " + std::string(chosen->name) +
                   " document, not one named '" + Shown(*options.output) + "'";
        }
        // A name chooses the kinds that an option asks for; a KML name leaves the choice be.
        if (chosen == nullptr && named != nullptr && !named->option.empty()) {
            chosen = named;
        }
    }
    options.document.kind = chosen != nullptr    ? chosen->kind
                            : options.kml22Asked ? convert::DocumentKind::Kml22
                                                 : convert::DocumentKind::Kml20;
    return std::nullopt;
}

// A follow takes one log into one named file; its own options need it.
std::optional<std::string> ChooseFollow(Options& options) {
    FollowChoice& follow = options.follow;
    for (const std::string& log : options.logs) {
        std::string error;
        if (std::optional<GpsdAddress> gpsd = GpsdAddressOf(log, error)) {
            follow.gpsd = std::move(gpsd);
            follow.follow = true;
        } else if (!error.empty()) {
            return error;
        }
    }
    if (!options.output) {
        for (const std::string& log : options.logs) {
            if (log != kStandardStream && !follow.gpsd &&
                kernel::KindOfLog(log.c_str()) == kernel::LiveKind::Serial) {
                return "the log '" + Shown(log) + "' is a device: give --output, the file to write";
            }
        }
    }
    if (!follow.follow) {
        const char* const given = follow.refreshSeconds ? "--refresh"
                                  : follow.networkLink  ? "--network-link"
                                  : follow.flyTo        ? "--fly-to"
                                  : follow.baud         ? "--baud"
                                                        : nullptr;
        if (given != nullptr) {
            return std::string(given) + " is for --follow, which is not given";
        }
        return std::nullopt;
    }
    if (options.logs.size() > 1) {
        return std::string("--follow takes one LOG only");
    }
    if (!options.output && (follow.gpsd || options.logs.front() == kStandardStream)) {
        return std::string("--follow of ") + (follow.gpsd ? "gpsd" : "standard input") +
               " needs --output, the file to write";
    }
    if (options.output && *options.output == kStandardStream) {
        return std::string("--follow writes a file again and again, not standard output");
    }
    if (follow.flyTo && !follow.networkLink) {
        return std::string("--fly-to is for --network-link, which is not given");
    }
    if (follow.baud &&
        (follow.gpsd || options.logs.front() == kStandardStream ||
         kernel::KindOfLog(options.logs.front().c_str()) != kernel::LiveKind::Serial)) {
        return "--baud is for a serial device, which '" + Shown(options.logs.front()) + "' is not";
    }
    return std::nullopt;
}

std::string VersionText() {
    return std::string(kProgram) + " " + version::kFileVersionText + "\n";
}

// The options, each with what it does to `options`. --help and --version put their answer into
// `answer`.
std::vector<OptionRecord> OptionTable(Options& options, std::optional<ParseResult>& answer) {
    const auto view = [&options](const char* name, std::size_t limit, std::string Options::*text) {
        return
            [&options, name, limit, text](const std::string& value) -> std::optional<std::string> {
                // No more characters than the dialog's field holds.
                if (!TakeViewValue(value.c_str(), limit, options.*text)) {
                    return "invalid " + std::string(name) + " '" + Shown(value) +
                           "': an integer of at most " + std::to_string(limit) + " characters";
                }
                return std::nullopt;
            };
    };
    const auto flag = [](bool& into) {
        return [&into](const std::string&) -> std::optional<std::string> {
            into = true;
            return std::nullopt;
        };
    };
    // A flag of the KML 2.2 document, which it chooses too.
    const auto kml22Flag = [&options](bool& into) {
        return [&options, &into](const std::string&) -> std::optional<std::string> {
            options.kml22Asked = true;
            into = true;
            return std::nullopt;
        };
    };
    // An option that asks for a kind of document.
    const auto kind = [&options](convert::DocumentKind asked) {
        return [&options, asked](const std::string&) -> std::optional<std::string> {
            options.kindAsked[static_cast<std::size_t>(asked)] = true;
            return std::nullopt;
        };
    };
    const auto date = [](const char* name, std::optional<std::int32_t>& into) {
        return [name, &into](const std::string& value) -> std::optional<std::string> {
            into = convert::ReadIsoDate(value);
            if (!into) {
                return "invalid " + std::string(name) + " '" + Shown(value) +
                       "': a day that exists, as YYYY-MM-DD";
            }
            return std::nullopt;
        };
    };
    // A measure of the path's shape, which only the KML 2.2 document can draw.
    const auto measure = [&options](const char* name, std::vector<Unit> units,
                                    const char* unitsText, std::optional<double>& into) {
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
    };
    const char* const distanceUnits = "a number and its unit, m or km (50m, 0.5km)";
    const auto answerWith = [&answer](std::string (*text)()) {
        return [&answer, text](const std::string&) -> std::optional<std::string> {
            answer = ParseResult{std::nullopt, text(), false, 0};
            return std::nullopt;
        };
    };
    return {
        {"output", 'o', "FILE",
         "the KML file to write, \"-\" for standard output (only\n"
         "with one LOG; default: LOG followed by \".kml\" (or\n"
         "\".kmz\", \".gpx\"), and standard output for standard input)",
         [&options](const std::string& value) -> std::optional<std::string> {
             options.output = value;
             return std::nullopt;
         }},
        {"kmz", 0, "",
         "write the KML 2.2 document into a KMZ archive with its\n"
         "icons (the default for a KML file named *.kmz)",
         kind(convert::DocumentKind::Kmz)},
        {"gpx", 0, "",
         "write a GPX 1.1 document instead (the default for a\n"
         "file named *.gpx)",
         kind(convert::DocumentKind::Gpx)},
        {"range", 0, "METERS", "camera range, default 10000",
         view("range", kRangeChars, &Options::range)},
        {"tilt", 0, "DEGREES", "camera tilt, default 0", view("tilt", kTiltChars, &Options::tilt)},
        {"heading", 0, "DEGREES", "camera heading, default 0",
         view("heading", kHeadingChars, &Options::heading)},
        {"talker", 0, "LIST",
         "the talkers whose GGA and RMC sentences are read:\n"
         "comma-separated ids such as GP,GN,GL, or \"any\";\n"
         "default GP",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (!TakeTalkers(value, options.sentences.talkers)) {
                 return "invalid talker list '" + Shown(value) +
                        "': two capital letters each, not beginning with P, separated by "
                        "commas (GP,GN), or 'any'";
             }
             return std::nullopt;
         }},
        {"verify-checksums", 0, "",
         "read a GGA or RMC sentence only when its *hh checksum\n"
         "is there and right",
         flag(options.sentences.verifyChecksums)},
        {"require-fix", 0, "",
         "read a GGA sentence only with a fix (quality 1 to 8),\n"
         "and a GGA or RMC sentence only with a well-formed\n"
         "latitude and longitude",
         flag(options.sentences.requireFix)},
        {"time", 0, "",
         "write a KML 2.2 document whose path is a track in time,\n"
         "which a viewer's time slider plays (the dates: see below)",
         kml22Flag(options.document.time)},
        {"date", 0, "YYYY-MM-DD",
         "with --time, --split-time or GPX, the date of the first\n"
         "fix of a log that has no date of its own",
         date("date", options.document.date)},
        {"not-before", 0, "YYYY-MM-DD",
         "with --time, --split-time or GPX, a date of the log\n"
         "before this one is a GPS week rollover: 1024 weeks are\n"
         "added",
         date("not-before", options.document.notBefore)},
        {"split-time", 0, "DURATION",
         "write a KML 2.2 document whose path is split where two\n"
         "fixes' times lie more than DURATION apart: 90s, 5min, 2h",
         measure("split-time", {{"s", 1e3}, {"min", 60e3}, {"h", 3600e3}},
                 "a number and its unit, s, min or h (90s, 5min, 2h)",
                 options.document.shape.splitTime)},
        {"split-distance", 0, "DISTANCE",
         "write a KML 2.2 document whose path is split where two\n"
         "fixes lie more than DISTANCE apart: 200m, 1.5km",
         measure("split-distance", {{"m", 1}, {"km", 1e3}}, distanceUnits,
                 options.document.shape.splitDistance)},
        {"split-fix-loss", 0, "",
         "write a KML 2.2 document whose path is split where the\n"
         "receiver lost its fix: a GGA of quality 0 or without a\n"
         "position, or an RMC of status V, which is then no fix",
         kml22Flag(options.document.shape.splitFixLoss)},
        {"simplify", 0, "DISTANCE",
         "write a KML 2.2 document whose path leaves out fixes\n"
         "while every fix lies within DISTANCE of it: 5m, 0.1km",
         measure("simplify", {{"m", 1}, {"km", 1e3}}, distanceUnits,
                 options.document.shape.simplify)},
        {"max-points", 0, "N",
         "write a KML 2.2 document whose path holds at most N\n"
         "fixes, leaving out those nearest it first (with\n"
         "--simplify, no more than DISTANCE takes)",
         [&options](const std::string& value) -> std::optional<std::string> {
             std::size_t n = 0;
             if (!TakeWholeNumber(value, n) || n < 2) {
                 return "invalid --max-points '" + Shown(value) +
                        "': a whole number of fixes, 2 or more";
             }
             options.kml22Asked = true;
             options.document.shape.maxPoints = n;
             return std::nullopt;
         }},
        {"altitude", 0, "MODE",
         "write a KML 2.2 document whose positions are\n"
         "clampToGround (default), relativeToGround or absolute\n"
         "(above sea level)",
         [&options](const std::string& value) -> std::optional<std::string> {
             const std::pair<const char*, convert::AltitudeMode> modes[] = {
                 {"clampToGround", convert::AltitudeMode::ClampToGround},
                 {"relativeToGround", convert::AltitudeMode::RelativeToGround},
                 {"absolute", convert::AltitudeMode::Absolute}};
             for (const auto& [name, mode] : modes) {
                 if (value == name) {
                     options.kml22Asked = true;
                     options.document.altitude = mode;
                     return std::nullopt;
                 }
             }
             return "invalid altitude mode '" + Shown(value) +
                    "': clampToGround, relativeToGround or absolute";
         }},
        {"extrude", 0, "",
         "write a KML 2.2 document whose path and points reach\ndown to the ground",
         kml22Flag(options.document.extrude)},
        {"line-color", 0, "COLOR",
         "write a KML 2.2 document with this colour of line:\n"
         "AABBGGRR as KML writes it, or #RRGGBB; default ff0000ff",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (!TakeColor(value, options.document.lineColor)) {
                 return "invalid line colour '" + Shown(value) +
                        "': 8 hex digits AABBGGRR, or #RRGGBB";
             }
             options.kml22Asked = true;
             return std::nullopt;
         }},
        {"line-width", 0, "PIXELS", "write a KML 2.2 document with lines this wide; default 5",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (!IsWidth(value)) {
                 return "invalid line width '" + Shown(value) +
                        "': a number of pixels above 0, such as 3 or 2.5";
             }
             options.kml22Asked = true;
             options.document.lineWidth = value;
             return std::nullopt;
         }},
        {"follow", 'f', "",
         "keep reading LOG as it grows (a file, as tail -F does; a\n"
         "serial device; a gpsd://HOST[:PORT]) and write the\n"
         "whole document again as new fixes come, until Ctrl+C",
         flag(options.follow.follow)},
        {"refresh", 0, "SECONDS",
         "with --follow, how often the document is written again\n"
         "at most: 0.2 to 86400 (a day), default 2",
         [&options](const std::string& value) -> std::optional<std::string> {
             const std::optional<double> seconds = TakeMeasure(value + "s", {{"s", 1}});
             if (!seconds || *seconds < 0.2 || *seconds > kLongestRefresh) {
                 return "invalid --refresh '" + Shown(value) +
                        "': a number of seconds from 0.2 to 86400 (a day)";
             }
             options.follow.refreshSeconds = seconds;
             return std::nullopt;
         }},
        {"network-link", 0, "FILE",
         "with --follow, also write FILE: a KML document whose\n"
         "network link a viewer refreshes every --refresh seconds",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return std::string("--network-link needs the name of a KML file");
             }
             options.follow.networkLink = value;
             return std::nullopt;
         }},
        {"fly-to", 0, "", "with --network-link, the viewer flies to the track at each refresh",
         flag(options.follow.flyTo)},
        {"baud", 0, "RATE",
         "with --follow of a serial device, its line speed:\n"
         "4800, 9600, 38400, 115200...; default: as it is set",
         [&options](const std::string& value) -> std::optional<std::string> {
             std::uint32_t baud = 0;
             if (!TakeWholeNumber(value, baud) || !kernel::IsLineSpeed(baud)) {
                 return "invalid --baud '" + Shown(value) +
                        "': a line speed such as 4800, 9600, 38400 or 115200";
             }
             options.follow.baud = baud;
             return std::nullopt;
         }},
        {"quiet", 'q', "", "no progress line and no notes on what a log held", flag(options.quiet)},
        {"verbose", 'v', "", "also print \"All done!\" for each log converted",
         flag(options.verbose)},
        {"help", 'h', "", "show this help and exit", answerWith(UsageText), true},
        {"version", 0, "", "show the version and exit", answerWith(VersionText), true},
    };
}

}  // namespace

std::optional<GpsdAddress> GpsdAddressOf(const std::string& log, std::string& error) {
    constexpr std::string_view kScheme = "gpsd://";
    if (log.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), log.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        return std::nullopt;
    }
    std::string rest = log.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    GpsdAddress address;
    // An IPv6 address is written in brackets, as in a URL.
    std::size_t hostEnd = rest.size();
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos || (close + 1 < rest.size() && rest[close + 1] != ':')) {
            error = "invalid gpsd address '" + Shown(log) + "': gpsd://HOST[:PORT]";
            return std::nullopt;
        }
        address.host = rest.substr(1, close - 1);
        hostEnd = close + 1;
    } else {
        hostEnd = std::min(rest.rfind(':'), rest.size());
        address.host = rest.substr(0, hostEnd);
        if (address.host.find(':') != std::string::npos) {
            error = "invalid gpsd address '" + Shown(log) +
                    "': an IPv6 address goes in brackets, as in gpsd://[::1]:2947";
            return std::nullopt;
        }
    }
    if (address.host.empty()) {
        address.host = "localhost";
    }
    // What follows the host is nothing, or ":" and the port.
    const bool hasPort = hostEnd < rest.size();
    const std::string port = hasPort ? rest.substr(hostEnd + 1) : "";
    unsigned number = 0;
    if (hasPort) {
        if (!TakeWholeNumber(port, number) || number == 0 || number > 65535) {
            error =
                "invalid gpsd address '" + Shown(log) + "': the port is a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = std::to_string(number);
    }
    if (address.host.find_first_of("/?#@ ") != std::string::npos) {
        error = "invalid gpsd address '" + Shown(log) + "': gpsd://HOST[:PORT]";
        return std::nullopt;
    }
    return address;
}

std::string DocumentExtension(const convert::DocumentChoice& document) {
    return std::string(document.Kind().extension);
}

std::string UsageText() {
    Options unused;
    std::optional<ParseResult> noAnswer;
    return "Usage: ostrel-convert [OPTIONS] LOG...\n"
           "Convert GPS receiver logs (NMEA 0183 GGA and RMC sentences, +WGPSPOS:2 position\n"
           "reports) into KML documents. A LOG of \"-\" is standard input.\n"
           "\n" +
           OptionLines(OptionTable(unused, noAnswer)) +
           "\n"
           "The range is brought between 10 and 2000000, the tilt to at most 90 and the\n"
           "heading to at most 359, as the dialog's Convert button does.\n"
           "With --time, a fix takes the date of an RMC sentence of its second, or else the\n"
           "day that puts it nearest the fix before (after midnight, the next day); a fix\n"
           "without a date and time is left out of the track. To play a drive on Google\n"
           "Earth's time slider:  ostrel-convert --time --altitude absolute drive.log\n"
           "and open drive.log.kml.\n"
           "A split option starts a new segment of the path between two fixes; with --time, a\n"
           "fix earlier than the one before starts one too. --simplify keeps every fix of the\n"
           "track within DISTANCE of the path:  ostrel-convert --time --split-time 5min\n"
           "--split-fix-loss --simplify 5m week.log\n"
           "--follow keeps the document written while the log grows. To watch a drive live\n"
           "in Google Earth, with a receiver that gpsd serves:\n"
           "  ostrel-convert --follow --time --network-link live.kml -o drive.kml gpsd://\n"
           "and open live.kml once.\n"
           "Exit status: 0 when every log was converted (a follow: when its last document was\n"
           "written), 1 when any failed, 2 for a usage error.\n";
}

ParseResult ParseCommandLine(int argc, char** argv) {
    Options options;
    std::optional<ParseResult> answer;
    const std::vector<OptionRecord> table = OptionTable(options, answer);
    const ParsedArguments parsed = ParseArguments(table, argc, argv);
    if (parsed.error) {
        return UsageError(*parsed.error);
    }
    if (answer) {
        return *answer;
    }
    if (const std::optional<std::string> contradiction = ChooseFormat(options)) {
        return UsageError(*contradiction);
    }
    // Every document that writes times takes them.
    if ((options.document.date || options.document.notBefore) && !options.document.DatesFixes()) {
        return UsageError(std::string(options.document.date ? "--date" : "--not-before") +
                          " dates the fixes of --time, --split-time or a GPX document, none of "
                          "which is given");
    }
    options.logs = parsed.operands;
    if (options.logs.empty()) {
        return UsageError("no LOG given");
    }
    if (std::optional<std::string> error = ChooseFollow(options)) {
        return UsageError(*error);
    }
    if (options.output && options.output->empty()) {
        return UsageError("--output needs the name of a KML file");
    }
    if (options.output && *options.output != kStandardStream) {
        options.output = kernel::StoredPath(*options.output);
    }
    if (options.output && options.logs.size() > 1) {
        return UsageError("--output takes one LOG only");
    }
    if (std::count(options.logs.begin(), options.logs.end(), kStandardStream) > 1) {
        return UsageError("standard input ('-') can be read only once");
    }
    if (std::optional<std::string> inTheWay = FilesInTheWay(options)) {
        return UsageError(*inTheWay);
    }
    options.document.creator = std::string("Ostrel ") + version::kFileVersionText;
    return {std::move(options), "", false, 0};
}

}  // namespace cli
