/*
 * Turns argv into checked Options, or into a text and an exit status to end with. ParseCommandLine
 * builds a table of records whose callbacks write into its local Options, lets ParseArguments run
 * through it, and then tests whether the choices fit together and suit the kind of document. The
 * tests run in a fixed order and the first that fails gives the message, so moving one changes
 * which mistake is reported. UsageText lays out the same table, which keeps the help in step with
 * what is accepted.
 */
#include "cli/Options.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

#include "cli/ArgumentParser.h"
#include "cli/WrittenFiles.h"
#include "cli/options/OptionGroups.h"
#include "cli/options/OptionValues.h"
#include "convert/documents/DataFields.h"
#include "convert/runs/BatchLogs.h"
#include "platform/kernel/DocumentFile.h"
#include "res/Version.h"

namespace cli {

namespace {

constexpr const char* kProgram = "ostrel-convert";

// The result carries no Options, just the text for standard error and exit status 2. "no LOG
// given" becomes "ostrel-convert: no LOG given" with the hint at --help on the next line.
ParseResult UsageError(const std::string& what) {
    ParseResult result;
    result.text = std::string(kProgram) + ": " + what + "\nTry '" + kProgram + " --help'.\n";
    result.toStandardError = true;
    result.exitCode = 2;
    return result;
}

std::string VersionText() {
    return std::string(kProgram) + " " + version::kFileVersionText + "\n";
}

// The program's own options: what it prints, and --help and --version, whose answer goes into
// `answer`.
std::vector<OptionRecord> ProgramOptions(Options& options, std::optional<ParseResult>& answer) {
    // The text is passed as a function and made when the option is met. Making it here would not
    // end: UsageText builds this same table. The returned callback refers to the caller's answer,
    // which must therefore outlive the records.
    const auto answerWith = [&answer](std::string (*text)()) {
        return [&answer, text](const std::string&) -> std::optional<std::string> {
            answer = ParseResult{std::nullopt, text(), false, 0};
            return std::nullopt;
        };
    };
    // The final true of help and version is endsReading: "--help --nonsense" shows the help and
    // does not complain.
    return {
        {"quiet", 'q', "", "no progress line and no notes on what a log held", Flag(options.quiet)},
        {"verbose", 'v', "", "also print \"All done!\" for each log converted",
         Flag(options.verbose)},
        {"help", 'h', "", "show this help and exit", answerWith(UsageText), true},
        {"version", 0, "", "show the version and exit", answerWith(VersionText), true},
    };
}

// Every option, in the usage text's order.
std::vector<OptionRecord> OptionTable(Options& options, std::optional<ParseResult>& answer) {
    // The records refer to options and answer rather than holding copies, so both must live as
    // long as the table is used.
    std::vector<OptionRecord> table;
    // The elements of a braced list are const and cannot be moved from, so the loop takes each
    // group by value and moves the records out of that copy.
    for (std::vector<OptionRecord> group :
         {DocumentOptions(options), InputOptions(options), TimeOptions(options),
          ShapeOptions(options), DrawingOptions(options), FollowOptions(options),
          ProgramOptions(options, answer)}) {
        std::move(group.begin(), group.end(), std::back_inserter(table));
    }
    return table;
}

// The titles of the kinds whose row says `which`: "KML 2.2, KMZ, GPX or GeoJSON".
std::string KindsWhere(bool convert::DocumentKindRow::*which) {
    std::vector<std::string> titles;
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        // `which` points to a bool member of the row, so the caller picks the column to test, as
        // with &DocumentKindRow::fromFixes.
        if (row.*which) {
            titles.emplace_back(row.title);
        }
    }
    return Listed(titles, "or");
}

// Something the options ask of the document, which its kind must accept, and the refusal's
// text, %s the kind's name.
struct Asked {
    // Worked out by the caller when the list is built; an entry that is false is passed over.
    bool asked;
    // Must contain "%s": Refusal replaces it at the place that find gives, and without one replace
    // would throw.
    std::string_view refusal;
    // The member of the kind's accepts that has to be true for this request.
    bool convert::KindAccepts::*accepts;
};

// Why the document's kind cannot give what the options ask of it; nothing when it can.
std::optional<std::string> Refusal(const Options& options, std::initializer_list<Asked> asks) {
    const convert::DocumentKindRow& kind = options.document.Kind();
    // The list's order is the order of precedence: when two requests are refused, the earlier
    // one's text is returned.
    for (const Asked& ask : asks) {
        if (ask.asked && !(kind.accepts.*ask.accepts)) {
            std::string refusal(ask.refusal);
            // The 2 is the length of "%s"; the kind's name takes its place.
            return refusal.replace(refusal.find("%s"), 2, kind.name);
        }
    }
    return std::nullopt;
}

// What the program reads and writes, from the tables of sentences and kinds.
std::string Summary() {
    // The dialog's document reads GGA and RMC alone, the documents of fixes the others too.
    std::vector<std::string> tags;
    for (const convert::SentenceKind* kind : convert::kinds::kNmeaKinds) {
        // Kinds are told apart by address, so the table must point to these very objects and not
        // to copies of them.
        if (kind != &convert::kinds::kGga && kind != &convert::kinds::kRmc) {
            tags.emplace_back(kind->tag);
        }
    }
    std::vector<std::string> others;
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        // The first row is the dialog's document, which the summary names separately. Kinds that
        // share a title are listed once.
        if (row.kind != convert::kDocumentKinds.front().kind &&
            std::find(others.begin(), others.end(), row.title) == others.end()) {
            others.emplace_back(row.title);
        }
    }
    const std::string text =
        "Convert GPS receiver logs into the dialog's " +
        std::string(convert::kDocumentKinds.front().title) +
        " document (from NMEA 0183 GGA and RMC sentences and +WGPSPOS:2 position reports) or, "
        "with the options below, a " +
        Listed(others, "or") + " one, which reads " + Listed(tags, "and") +
        " sentences too. A LOG of \"-\" is standard input.";
    // The text was put together as one long line. WrapWords puts line ends between words but none
    // after the last, so that one is added here.
    return WrapWords(text, 80) + "\n";
}

}  // namespace

std::string UsageText() {
    // The table needs something for its callbacks to refer to. Making the help calls none of them,
    // so both objects stay as they are and are dropped.
    Options unused;
    std::optional<ParseResult> noAnswer;
    return "Usage: ostrel-convert [OPTIONS] LOG...\n" + Summary() + "\n" +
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
    // From here on, reading the arguments fills options and answer through the callbacks.
    const std::vector<OptionRecord> table = OptionTable(options, answer);
    const ParsedArguments parsed = ParseArguments(table, argc, argv);
    // Tested before the answer. A mistake ahead of --help is a usage error, while one behind it is
    // not read at all.
    if (parsed.error) {
        return UsageError(*parsed.error);
    }
    // Help and version come before the checks below, so neither needs a LOG or options that fit
    // together.
    if (answer) {
        return *answer;
    }
    // Has to come before the checks below, which ask for the kind of the document.
    if (const std::optional<std::string> contradiction = ChooseFormat(options)) {
        return UsageError(*contradiction);
    }
    // Every document of fixes dates them; the KML 2.0 document has no times.
    if ((options.document.date || options.document.notBefore) &&
        !options.document.Kind().fromFixes) {
        // With both options given, the message names --date.
        return UsageError(
            std::string(options.document.date ? "--date" : "--not-before") +
            " dates the fixes of a " + KindsWhere(&convert::DocumentKindRow::fromFixes) +
            " document or of --stats, and the " +
            std::string(convert::kDocumentKinds.front().title) + " document has no times");
    }
    const convert::ColorChoice& color = options.document.color;
    // These three ask for something in the document itself. What concerns merging, following and
    // standard output is asked further down, after ChooseFollow.
    if (std::optional<std::string> refused = Refusal(
            options,
            {{color.Colors(), "--color-by colours the path of a KML 2.2 document, not of a %s one",
              &convert::KindAccepts::colorBy},
             {options.document.points,
              "--points writes the placemarks of a KML 2.2 document, not of a %s one",
              &convert::KindAccepts::points},
             {options.document.time,
              "--time writes the track in time of a document of fixes, "
              "not of a %s one",
              &convert::KindAccepts::time}})) {
        return UsageError(*refused);
    }
    if (!color.steps.empty() && !color.Colors()) {
        return UsageError("--color-steps is for --color-by, which is not given");
    }
    // color.value is an index into kDataFields just when the colour goes by a value; otherwise
    // there is no row, and the tests below check for null first.
    const convert::DataFieldRow* colorRow =
        color.by == convert::ColorChoice::By::Value ? &convert::kDataFields[color.value] : nullptr;
    // A field of kinds has one colour for each kind, so there is no range of numbers for steps to
    // divide.
    if (!color.steps.empty() && colorRow != nullptr &&
        colorRow->color == convert::ColorScaleOf::Kinds) {
        return UsageError("--color-steps is for a field of numbers: --color-by " +
                          std::string(colorRow->name) + " has a colour for each kind of " +
                          std::string(colorRow->name));
    }
    // The speed's unit is also that of the colours of --color-by speed.
    const bool speedColored = colorRow != nullptr && colorRow->inSpeedUnit &&
                              options.dataAsked != nullptr &&
                              options.dataAsked == std::string_view("--speed-unit");
    // dataAsked holds the name of an option that belongs to the track in time, or null.
    // "--speed-unit" alone is let through without --time, and then just when the path is coloured
    // by a field in that unit.
    if (options.dataAsked != nullptr && !options.document.time && !speedColored) {
        return UsageError(std::string(options.dataAsked) +
                          " is for the track in time of --time, which is not given");
    }
    options.logs = parsed.operands;
    if (options.logs.empty()) {
        return UsageError("no LOG given");
    }
    if (std::optional<std::string> error = ChooseFollow(options)) {
        return UsageError(*error);
    }
    // An output that was not given compares unequal to kStandardStream, so the last entry is asked
    // just for an explicit "-".
    if (std::optional<std::string> refused = Refusal(
            options,
            {{options.merge, "--merge cannot write its logs into a %s document",
              &convert::KindAccepts::merge},
             {options.follow.follow, "--follow cannot keep a %s document written",
              &convert::KindAccepts::follow},
             {options.output == kStandardStream, "a %s document cannot go to standard output",
              &convert::KindAccepts::standardOutput}})) {
        return UsageError(*refused);
    }
    // RunMerge relies on this block: it uses the output's name without testing that there is one.
    if (options.merge) {
        if (!options.output) {
            return UsageError("--merge writes one document: give its name with --output");
        }
        if (options.follow.follow) {
            return UsageError("--merge is for whole logs, not for --follow");
        }
        // Even a single "-" is refused here; without --merge one is allowed, and the count further
        // down refuses the second.
        if (std::count(options.logs.begin(), options.logs.end(), kStandardStream) != 0) {
            return UsageError("--merge reads log files, not standard input");
        }
        if (std::optional<std::string> repeated = convert::RepeatedLog(options.logs)) {
            return UsageError(*repeated);
        }
    }
    // An empty name is caught before StoredPath is given it.
    if (options.output && options.output->empty()) {
        return UsageError("--output needs the name of a KML file");
    }
    // --stats: the track's statistics on standard output; without --output, no document.
    if (options.document.statistics) {
        // Following and a document on standard output are both refused before discard is set,
        // which happens when --stats has no --output.
        if (options.follow.follow) {
            return UsageError("--stats is for a whole log, not for --follow");
        }
        if (options.output == kStandardStream) {
            return UsageError(
                "--stats prints on standard output: the document cannot go there too");
        }
        // Read and shaped as a document of fixes, and written nowhere.
        options.document.discard = !options.output;
    }
    // "-" is left as it is, because later code recognises standard output by comparing the name
    // with kStandardStream.
    if (options.output && *options.output != kStandardStream) {
        options.output = kernel::StoredPath(*options.output);
    }
    // Without --merge each log has its own document, and one name cannot serve several.
    if (options.output && options.logs.size() > 1 && !options.merge) {
        return UsageError("--output takes one LOG only");
    }
    if (std::count(options.logs.begin(), options.logs.end(), kStandardStream) > 1) {
        return UsageError("standard input ('-') can be read only once");
    }
    // Comes after StoredPath, so that it looks at the output's name in its final form.
    if (std::optional<std::string> inTheWay = FilesInTheWay(options)) {
        return UsageError(*inTheWay);
    }
    options.document.creator = std::string("Ostrel ") + version::kFileVersionText;
    // Moving empties the local options, to which color and the table's callbacks still refer, so
    // nothing may use those after this. The empty text and status 0 leave the caller nothing to
    // print.
    return {std::move(options), "", false, 0};
}

}  // namespace cli
