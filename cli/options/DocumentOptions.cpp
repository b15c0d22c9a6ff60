/*
 * Builds the records of three option groups and settles the document's kind from what they stored.
 * Each record carries a callback that checks its text, writes into the shared `options`, and
 * returns nullopt on success or the message for the user. The callbacks hold references to
 * `options`, so it must outlive the records. Options that need KML 2.2 choose no kind themselves:
 * they raise `kml22Asked`, which ChooseFormat weighs after the kinds' own options and the output's
 * name. ChooseFormat therefore has to run once the callbacks are through.
 */
#include "cli/options/OptionGroups.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "cli/options/OptionValues.h"
#include "convert/base/Calendar.h"
#include "convert/documents/DataFields.h"
#include "convert/runs/ViewText.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/TimeZones.h"

namespace cli {

namespace {

// A view value must be an integer text that its field could hold; it is then normalised as
// the field's change handler normalises what is typed into it.
bool TakeViewValue(const char* text, std::size_t fieldLimit, std::string& into) {
    const std::size_t length = std::strlen(text);
    std::size_t digitsFrom = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // The limit counts the sign too: with a limit of 5, "-1234" passes and "-12345" does not. A
    // length equal to `digitsFrom` means that there is no digit, as in "" or a lone "-"; the loop
    // below would run zero times for these and let them through.
    if (length > fieldLimit || length == digitsFrom) {
        return false;
    }
    for (std::size_t i = digitsFrom; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    // Reached only with a checked integer; every refusal returns earlier, so `into` keeps its
    // former value then.
    into = CanonicalViewText(text).GetString();
    return true;
}

// A view value (--range, --tilt, --heading) into `options.*text`.
OptionTake ViewValue(Options& options, const char* name, std::size_t limit,
                     std::string Options::*text) {
    // The callback runs after this call has returned, so `name` is kept as a pointer and must
    // point at text that lives on, as the string literals of DocumentOptions do. The member
    // pointer lets one lambda serve all three view values.
    return [&options, name, limit, text](const std::string& value) -> std::optional<std::string> {
        // No more characters than the dialog's field holds.
        if (!TakeViewValue(value.c_str(), limit, options.*text)) {
            return "invalid " + std::string(name) + " '" + Shown(value) +
                   "': an integer of at most " + std::to_string(limit) + " characters";
        }
        return std::nullopt;
    };
}

// An option that asks for a kind of document.
OptionTake KindOption(Options& options, convert::DocumentKind asked) {
    return [&options, asked](const std::string&) -> std::optional<std::string> {
        // One flag for each kind rather than a single choice: ChooseFormat can then see that two
        // different kinds were asked for, whatever their order, while the same option given twice
        // is no contradiction.
        options.kindAsked[static_cast<std::size_t>(asked)] = true;
        return std::nullopt;
    };
}

// Stores the reader's result before testing it, so a refused day leaves `into` empty even if an
// earlier use of the option had set it. The callback keeps a reference to `into`, which has to
// live as long as the record does.
OptionTake DateValue(const char* name, std::optional<std::int32_t>& into) {
    return [name, &into](const std::string& value) -> std::optional<std::string> {
        into = convert::ReadIsoDate(value);
        if (!into) {
            return "invalid " + std::string(name) + " '" + Shown(value) +
                   "': a day that exists, as YYYY-MM-DD";
        }
        return std::nullopt;
    };
}

// Compares ranges instead of calling std::isxdigit, which takes no negative char; a byte above 127
// is simply no digit here.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// KML's colour, aabbggrr in small letters, from that or from #RRGGBB.
bool TakeColor(const std::string& text, std::string& into) {
    // The length decides between the two forms: 7 characters with a leading '#', or exactly 8
    // without one. An 8-character text that begins with '#' counts as the second form and fails
    // the digit check.
    const bool web = text.size() == 7 && text[0] == '#';
    if (!web && text.size() != 8) {
        return false;
    }
    if (!std::all_of(text.begin() + (web ? 1 : 0), text.end(), IsHexDigit)) {
        return false;
    }
    // The web form has red first and no alpha, KML has alpha first and red last, so the pairs are
    // taken from the end and an opaque "ff" is put in front: "#FF8000" gives "ff" + "00" + "80" +
    // "FF", which becomes "ff0080ff" below.
    std::string color =
        web ? "ff" + text.substr(5, 2) + text.substr(3, 2) + text.substr(1, 2) : text;
    // Only hex digits get this far, so no negative char reaches std::tolower.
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
    // A digit other than 0 must be there, which refuses "0", "0.0" and "." without converting the
    // text to a number; "2.5" and ".5" pass.
    return text.find_first_of("123456789") != std::string::npos;
}

// The first kind whose extension ends `name`, in any letter case ("x.KMZ" the KMZ's, "x.kml"
// the KML 2.0 document's); nullptr for a name of no kind's extension.
const convert::DocumentKindRow* KindOfExtension(const std::string& name) {
    // The last dot counts: "track.v2.KMZ" is looked up as ".kmz". A dot in a folder's name alone
    // finds nothing, as "a.kml/b" gives ".kml/b", which is no kind's extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    // Table order matters where kinds share an extension: the first row wins, so the result stands
    // for the extension rather than for one certain kind. ChooseFormat compares extensions for
    // that reason.
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        if (extension == row.extension) {
            return &row;
        }
    }
    return nullptr;
}

// "all", "none", or comma-separated names of the data fields.
bool TakeDataFields(const std::string& list, std::uint32_t& into) {
    if (list == "all" || list == "none") {
        into = list == "all" ? convert::kAllDataFields : 0;
        return true;
    }
    std::uint32_t fields = 0;
    // The `<=` gives the text after a trailing comma its turn: for "speed," the second round
    // starts at 6, the list's size, and looks up an empty name. For "speed" the next start is 6,
    // past the size of 5, and the loop ends.
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        const convert::DataFieldRow* row =
            convert::DataFieldNamed(std::string_view(list).substr(begin, comma - begin));
        if (row == nullptr) {
            return false;
        }
        // A field's bit is its row's position in the table, so reordering the rows changes what a
        // mask means, and an index must stay below 32. A name given twice sets the same bit again.
        fields |= std::uint32_t{1} << convert::IndexOf(*row);
        begin = comma + 1;
    }
    // Assigned only when every name was found, so a refused list leaves the earlier choice whole.
    into = fields;
    return true;
}

// The extensions of the kinds after the first one's, as the help lists them: ".kmz", ".gpx".
std::string OtherExtensions() {
    std::vector<std::string> extensions;
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        std::string quoted = "\"";
        quoted.append(row.extension).append("\"");
        // Kinds may share an extension, so both the first kind's, which the help names separately,
        // and repeats are left out.
        if (row.extension != convert::kDocumentKinds.front().extension &&
            std::find(extensions.begin(), extensions.end(), quoted) == extensions.end()) {
            extensions.push_back(quoted);
        }
    }
    std::string list;
    for (const std::string& extension : extensions) {
        list.append(list.empty() ? "" : ", ").append(extension);
    }
    return list;
}

// The names that --color-by takes: the altitude, and each of the receiver's values that can.
std::vector<std::string> ColorNames(bool withKinds = false) {
    // The altitude is no row of the data fields; --color-by checks for it by name, and here it is
    // put in front by hand. With `withKinds` the names carry a note for the help; the error
    // message lists them bare, as they are typed.
    std::vector<std::string> names = {"altitude"};
    for (const convert::DataFieldRow& row : convert::kDataFields) {
        if (row.color != convert::ColorScaleOf::None) {
            names.push_back(
                std::string(row.name) +
                (withKinds && row.color == convert::ColorScaleOf::Kinds ? " (their kind)" : ""));
        }
    }
    return names;
}

std::vector<std::string> DataNames() {
    std::vector<std::string> names;
    for (const convert::DataFieldRow& row : convert::kDataFields) {
        names.emplace_back(row.name);
    }
    return names;
}

std::vector<std::string> SpeedSymbolNames() {
    const auto symbols = convert::SpeedSymbols();
    return {symbols.begin(), symbols.end()};
}

}  // namespace

// Joins three parts so that the kinds' options, which come from the table, stand between --output
// and the rest. A new row with an option gets its record here without further code.
std::vector<OptionRecord> DocumentOptions(Options& options) {
    std::vector<OptionRecord> records = {
        {"output", 'o', "FILE",
         HelpLines("the document to write, \"-\" for standard output (only with one LOG; "
                   "default: LOG followed by \"" +
                   std::string(convert::kDocumentKinds.front().extension) + "\" (or " +
                   OtherExtensions() + "), and standard output for standard input)"),
         [&options](const std::string& value) -> std::optional<std::string> {
             // Kept as typed; the kind that the name implies is worked out in ChooseFormat, since
             // an option further along may still ask for one.
             options.output = value;
             return std::nullopt;
         }},
    };
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        if (!row.option.empty()) {
            // The table holds the option with its two leading dashes, as messages print it, while
            // a record's name goes without them. A kind with an empty option gets no record and
            // can be reached only by ChooseFormat's other rules.
            records.push_back({row.option.substr(2), 0, "", HelpLines(row.optionHelp),
                               KindOption(options, row.kind)});
        }
    }
    std::vector<OptionRecord> rest = {
        {"stats", 0, "",
         "print the track's statistics on standard output, one\n"
         "\"name: value\" a line (length, duration, moving time,\n"
         "speeds, climb, altitudes), and write no document\n"
         "unless --output is given (then a KML 2.2 one)",
         [&options](const std::string&) -> std::optional<std::string> {
             options.document.statistics = true;
             // Only a preference: a kind's own option, or an --output name that chooses a kind,
             // still wins over it.
             options.kml22Asked = true;
             return std::nullopt;
         }},
        {"merge", 0, "",
         "write the LOGs into one document of --output, each\n"
         "log whole and shaped by itself, in the order of their\n"
         "first times (a KML 2.2 one unless another is asked for)",
         [&options](const std::string&) -> std::optional<std::string> {
             options.merge = true;
             options.kml22Asked = true;
             return std::nullopt;
         }},
        {"range", 0, "METERS", "camera range, default 10000",
         ViewValue(options, "range", kRangeChars, &Options::range)},
        {"tilt", 0, "DEGREES", "camera tilt, default 0",
         ViewValue(options, "tilt", kTiltChars, &Options::tilt)},
        {"heading", 0, "DEGREES", "camera heading, default 0",
         ViewValue(options, "heading", kHeadingChars, &Options::heading)},
    };
    std::move(rest.begin(), rest.end(), std::back_inserter(records));
    return records;
}

// Of these options only --time and --time-zone ask for KML 2.2. The dates, --data and --speed-unit
// merely store their values and leave the kind open, because they refine a document that something
// else chooses.
std::vector<OptionRecord> TimeOptions(Options& options) {
    return {
        {"time", 0, "",
         "write a KML 2.2 document whose path is a track in time,\n"
         "which a viewer's time slider plays (the dates: see below)",
         Kml22Flag(options, options.document.time)},
        {"date", 0, "YYYY-MM-DD",
         "the date of the first fix of a log that has no date\n"
         "of its own, for every document of fixes (not KML 2.0)",
         DateValue("date", options.document.date)},
        {"not-before", 0, "YYYY-MM-DD",
         "a date of the log before this one is a GPS week\n"
         "rollover: 1024 weeks are added (not for KML 2.0)",
         DateValue("not-before", options.document.notBefore)},
        {"time-zone", 0, "ZONE",
         "write a KML 2.2 document whose times for people\n"
         "(descriptions, names, notes) are in ZONE: an offset\n"
         "such as +02:00, or on Linux a zone name such as\n"
         "Europe/Oslo; the documents' data stays in UTC",
         [&options](const std::string& value) -> std::optional<std::string> {
             const std::optional<convert::TimeZone> zone = convert::TimeZone::Parse(value);
             if (!zone) {
                 // The hint follows the system: a zone name is suggested only where named zones
                 // can be looked up.
                 return "invalid --time-zone '" + Shown(value) + "': an offset such as +02:00" +
                        (kernel::HasNamedTimeZones()
                             ? " or a zone name such as Europe/Oslo"
                             : " (this system's programs know no zone names)");
             }
             options.document.zone = *zone;
             options.kml22Asked = true;
             return std::nullopt;
         }},
        {"data", 0, "LIST",
         "with --time, the receiver's values the track carries:\n" +
             HelpLines("comma-separated names of " + Listed(DataNames(), "") +
                       "; \"all\" (default) or \"none\""),
         [&options](const std::string& value) -> std::optional<std::string> {
             if (!TakeDataFields(value, options.document.dataFields)) {
                 return "invalid --data '" + Shown(value) +
                        "': comma-separated names such as speed,hdop,satellites, 'all' or "
                        "'none'";
             }
             // Remembers which option was given, by the name the user typed. --speed-unit writes
             // the same field, so the later of the two is the one that stays.
             options.dataAsked = "--data";
             return std::nullopt;
         }},
        {"speed-unit", 0, "UNIT",
         HelpLines("with --time or --color-by speed, the unit of the track's speed: " +
                   Listed(SpeedSymbolNames(), "or", " (default)")),
         [&options](const std::string& value) -> std::optional<std::string> {
             if (const std::optional<convert::SpeedUnit> unit = convert::SpeedUnitOf(value)) {
                 options.document.speedUnit = *unit;
                 options.dataAsked = "--speed-unit";
                 return std::nullopt;
             }
             return "invalid --speed-unit '" + Shown(value) +
                    "': " + Listed(SpeedSymbolNames(), "or");
         }},
    };
}

// "V1,V2,...": decimal numbers, each above the one before.
bool TakeSteps(const std::string& text, std::vector<double>& into) {
    // Collected apart from `into`, so that a list refused halfway leaves the earlier steps
    // untouched.
    std::vector<double> steps;
    // An empty text and a trailing comma each get a round with an empty item, which is refused
    // below: "10," fails at its second item.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find(',', from), text.size());
        double value = 0;
        const char* first = text.data() + from;
        const char* last = text.data() + end;
        const auto [stop, error] = std::from_chars(first, last, value);
        // `stop` must reach the item's end, which refuses "10m" and "10 ". std::from_chars also
        // reads "inf" and "nan", hence the test for finite values. Equal neighbours are refused as
        // well: "5,10,10" fails at the third item because 10 <= 10, while "-5,0,2.5" passes.
        if (first == last || error != std::errc() || stop != last || !std::isfinite(value) ||
            (!steps.empty() && value <= steps.back())) {
            return false;
        }
        steps.push_back(value);
        from = end + 1;
    }
    into = std::move(steps);
    return true;
}

// Each callback here checks its value before it touches `options`, and all but --color-steps also
// ask for KML 2.2; steps alone choose no document.
std::vector<OptionRecord> DrawingOptions(Options& options) {
    return {
        {"color-by", 0, "FIELD",
         HelpLines("write a KML 2.2 document whose path is coloured by the fixes' " +
                   Listed(ColorNames(true), "or") + ", with a legend (an image in a KMZ)"),
         [&options](const std::string& value) -> std::optional<std::string> {
             convert::ColorChoice& color = options.document.color;
             const convert::DataFieldRow* row = convert::DataFieldNamed(value);
             // Tested before `row` is used, since the altitude needs no row. A field that exists
             // but has no colour scale is refused just like an unknown name.
             if (value == "altitude") {
                 color.by = convert::ColorChoice::By::Altitude;
             } else if (row != nullptr && row->color != convert::ColorScaleOf::None) {
                 color.by = convert::ColorChoice::By::Value;
                 color.value = convert::IndexOf(*row);
             } else {
                 return "invalid --color-by '" + Shown(value) + "': " + Listed(ColorNames(), "or");
             }
             options.kml22Asked = true;
             return std::nullopt;
         }},
        {"color-steps", 0, "V1,V2,...",
         "with --color-by, where the colours change, in the\n"
         "field's unit (the speed's: --speed-unit), each above\n"
         "the one before; default: the track's quintiles",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (!TakeSteps(value, options.document.color.steps)) {
                 return "invalid --color-steps '" + Shown(value) +
                        "': numbers separated by commas, each above the one before";
             }
             return std::nullopt;
         }},
        {"points", 0, "",
         "write a KML 2.2 document with a placemark for each\n"
         "fix, its time and the receiver's values as data, its\n"
         "arrow turned by the course",
         Kml22Flag(options, options.document.points)},
        {"altitude", 0, "MODE",
         "write a KML 2.2 document whose positions are\n"
         "clampToGround (default), relativeToGround or absolute\n"
         "(above sea level)",
         [&options](const std::string& value) -> std::optional<std::string> {
             const std::pair<const char*, convert::AltitudeMode> modes[] = {
                 {"clampToGround", convert::AltitudeMode::ClampToGround},
                 {"relativeToGround", convert::AltitudeMode::RelativeToGround},
                 {"absolute", convert::AltitudeMode::Absolute}};
             // The match is exact, letter case included: "absolute" is taken and "Absolute" runs
             // through the loop to the message.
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
         Kml22Flag(options, options.document.extrude)},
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
             // Stored as the text that was typed, so "2.50" keeps its form; IsWidth has limited it
             // to digits and one point.
             options.document.lineWidth = value;
             return std::nullopt;
         }},
    };
}

// The document's kind: the one its option asks for, or else the one that --output's name asks
// for, or else KML 2.2 when an option of it was given, and KML 2.0 otherwise; the contradiction
// when two options, or an option and the name, ask for two.
std::optional<std::string> ChooseFormat(Options& options) {
    std::vector<const convert::DocumentKindRow*> asked;
    // Walks the table rather than the command line, so the message below names the options in
    // table order, and only the first two if more were given.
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
        // The extension is looked up in the stored path, while the message quotes the name as the
        // user gave it.
        const convert::DocumentKindRow* named = KindOfExtension(stored);
        // Extensions are compared, not rows: an option for KML 2.2 and a name "x.kml" agree,
        // although the lookup returns the KML 2.0 row. A name without a known extension
        // contradicts nothing.
        if (chosen != nullptr && named != nullptr && named->extension != chosen->extension) {
            return std::string(chosen->option) + " writes a " + std::string(chosen->name) +
                   " document, not one named '" + Shown(*options.output) + "'";
        }
        // A name chooses the kinds that an option asks for; a KML name leaves the choice be.
        if (chosen == nullptr && named != nullptr && !named->option.empty()) {
            chosen = named;
        }
    }
    // `kml22Asked` counts only when nothing was chosen above: --points with "x.kmz" yields the KMZ
    // kind, --points with "x.kml" KML 2.2, and "x.kml" alone KML 2.0.
    options.document.kind = chosen != nullptr    ? chosen->kind
                            : options.kml22Asked ? convert::DocumentKind::Kml22
                                                 : convert::DocumentKind::Kml20;
    return std::nullopt;
}

}  // namespace cli
