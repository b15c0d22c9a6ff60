#include "cli/Options.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/ArgumentParser.h"
#include "dialog/ViewText.h"
#include "res/Version.h"

namespace cli {

namespace {

constexpr const char* kProgram = "ostrel-convert";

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
bool TakeTalkers(const std::string& list, kml::TalkerSet& into) {
    if (list == "any") {
        into = kml::TalkerSet::Any();
        return true;
    }
    kml::TalkerSet talkers;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        if (comma - begin != 2 || !kml::TalkerSet::IsTalker(list[begin], list[begin + 1])) {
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
    const auto answerWith = [&answer](std::string (*text)()) {
        return [&answer, text](const std::string&) -> std::optional<std::string> {
            answer = ParseResult{std::nullopt, text(), false, 0};
            return std::nullopt;
        };
    };
    return {
        {"output", 'o', "KML",
         "the KML file to write, \"-\" for standard output (only\n"
         "with one LOG; default: LOG followed by \".kml\", and\n"
         "standard output for standard input)",
         [&options](const std::string& value) -> std::optional<std::string> {
             options.output = value;
             return std::nullopt;
         }},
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
        {"quiet", 'q', "", "no progress line and no notes on what a log held", flag(options.quiet)},
        {"verbose", 'v', "", "also print \"All done!\" for each log converted",
         flag(options.verbose)},
        {"help", 'h', "", "show this help and exit", answerWith(UsageText), true},
        {"version", 0, "", "show the version and exit", answerWith(VersionText), true},
    };
}

}  // namespace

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
           "Exit status: 0 when every log was converted, 1 when any failed, 2 for a usage error.\n";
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
    options.logs = parsed.operands;
    if (options.logs.empty()) {
        return UsageError("no LOG given");
    }
    if (options.output && options.output->empty()) {
        return UsageError("--output needs the name of a KML file");
    }
    if (options.output && options.logs.size() > 1) {
        return UsageError("--output takes one LOG only");
    }
    if (std::count(options.logs.begin(), options.logs.end(), kStandardStream) > 1) {
        return UsageError("standard input ('-') can be read only once");
    }
    return {std::move(options), "", false, 0};
}

}  // namespace cli
