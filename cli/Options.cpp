#include "cli/Options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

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

// A value as a usage error quotes it: cut after about 60 characters, and never inside one.
std::string Shown(std::string_view value) {
    constexpr std::size_t kShown = 60;
    if (value.size() <= kShown) {
        return std::string(value);
    }
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(value.substr(0, cut)) + "\u2026";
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

// The long options that `name` ("--" and a name or an abbreviation of one) may stand for.
std::vector<const option*> LongOptionsFitting(const std::string& name, const option* longOptions) {
    std::vector<const option*> fits;
    for (const option* o = longOptions; o->name != nullptr; ++o) {
        if (std::string_view(o->name).starts_with(std::string_view(name).substr(2))) {
            fits.push_back(o);
        }
    }
    return fits;
}

// The option that getopt has just refused: a long one as given, without its value, or a short
// one by its letter (in a cluster such as -xq the element is not the option, and getopt may
// still stand on the element before it).
std::string OptionNamed(int argc, char** argv, const option* longOptions) {
    const std::string given = optind - 1 < argc ? argv[optind - 1] : "";
    const bool shortLetter = optopt > 0 && optopt < 128;
    if (given.starts_with("--")) {
        const std::string name = given.substr(0, given.find('='));
        const auto fits = LongOptionsFitting(name, longOptions);
        if (!shortLetter || (fits.size() == 1 && fits[0]->val == optopt)) {
            return name;
        }
    }
    return shortLetter ? std::string("-") + static_cast<char>(optopt) : given;
}

std::string UnknownOption(int argc, char** argv, const option* longOptions) {
    const std::string name = OptionNamed(argc, argv, longOptions);
    if (name.starts_with("--")) {
        // getopt says the same of an abbreviation that fits several options.
        const auto fits = LongOptionsFitting(name, longOptions);
        if (fits.size() > 1) {
            std::string list;
            for (const option* fit : fits) {
                list += (list.empty() ? "--" : ", --") + std::string(fit->name);
            }
            return "option '" + Shown(name) + "' is ambiguous: " + list;
        }
        return "unknown option '" + Shown(name) + "'";
    }
    // A log whose name begins with '-' reads as a cluster of options: say how to give it.
    for (int i = 1; i < argc && i <= optind; ++i) {
        const std::string_view element = argv[i];
        if (element.size() > 1 && element[0] == '-' && element[1] != '-' &&
            element.find(static_cast<char>(optopt), 1) != std::string_view::npos &&
            element.find_first_of("./") != std::string_view::npos) {
            return "unknown option '" + Shown(name) + "' (a log named " + Shown(element) +
                   " is given as ./" + Shown(element) + " or after --)";
        }
    }
    return "unknown option '" + Shown(name) + "'";
}

}  // namespace

std::string UsageText() {
    return "Usage: ostrel-convert [OPTIONS] LOG...\n"
           "Convert GPS receiver logs (NMEA 0183 GGA and RMC sentences, +WGPSPOS:2 position\n"
           "reports) into KML documents. A LOG of \"-\" is standard input.\n"
           "\n"
           "  -o, --output KML       the KML file to write, \"-\" for standard output (only\n"
           "                         with one LOG; default: LOG followed by \".kml\", and\n"
           "                         standard output for standard input)\n"
           "      --range METERS     camera range, default 10000\n"
           "      --tilt DEGREES     camera tilt, default 0\n"
           "      --heading DEGREES  camera heading, default 0\n"
           "      --talker LIST      the talkers whose GGA and RMC sentences are read:\n"
           "                         comma-separated ids such as GP,GN,GL, or \"any\";\n"
           "                         default GP\n"
           "      --verify-checksums read a GGA or RMC sentence only when its *hh checksum\n"
           "                         is there and right\n"
           "      --require-fix      read a GGA sentence only with a fix (quality 1 to 8),\n"
           "                         and a GGA or RMC sentence only with a well-formed\n"
           "                         latitude and longitude\n"
           "  -q, --quiet            no progress line and no notes on what a log held\n"
           "  -v, --verbose          also print \"All done!\" for each log converted\n"
           "  -h, --help             show this help and exit\n"
           "      --version          show the version and exit\n"
           "\n"
           "The range is brought between 10 and 2000000, the tilt to at most 90 and the\n"
           "heading to at most 359, as the dialog's Convert button does.\n"
           "Exit status: 0 when every log was converted, 1 when any failed, 2 for a usage error.\n";
}

ParseResult ParseCommandLine(int argc, char** argv) {
    enum { kRange = 256, kTilt, kHeading, kTalker, kVerifyChecksums, kRequireFix, kVersion };
    static const option kLongOptions[] = {
        {"output", required_argument, nullptr, 'o'},
        {"range", required_argument, nullptr, kRange},
        {"tilt", required_argument, nullptr, kTilt},
        {"heading", required_argument, nullptr, kHeading},
        {"talker", required_argument, nullptr, kTalker},
        {"verify-checksums", no_argument, nullptr, kVerifyChecksums},
        {"require-fix", no_argument, nullptr, kRequireFix},
        {"quiet", no_argument, nullptr, 'q'},
        {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    optind = 0;  // restart getopt, so the parser can run more than once in a process
    opterr = 0;
    int c = 0;
    while ((c = getopt_long(argc, argv, ":o:qvh", kLongOptions, nullptr)) != -1) {
        switch (c) {
            case 'o':
                options.output = optarg;
                break;
            case kRange:
            case kTilt:
            case kHeading: {
                // No more characters than the dialog's field holds.
                const bool range = c == kRange;
                const bool tilt = c == kTilt;
                const char* name = range ? "range" : tilt ? "tilt" : "heading";
                const auto limit = static_cast<std::size_t>(range  ? kRangeChars
                                                            : tilt ? kTiltChars
                                                                   : kHeadingChars);
                std::string& text = range ? options.range : tilt ? options.tilt : options.heading;
                if (!TakeViewValue(optarg, limit, text)) {
                    return UsageError("invalid " + std::string(name) + " '" + Shown(optarg) +
                                      "': an integer of at most " + std::to_string(limit) +
                                      " characters");
                }
                break;
            }
            case kTalker:
                if (!TakeTalkers(optarg, options.sentences.talkers)) {
                    return UsageError("invalid talker list '" + Shown(optarg) +
                                      "': two capital letters each, not beginning with P, "
                                      "separated by commas (GP,GN), or 'any'");
                }
                break;
            case kVerifyChecksums:
                options.sentences.verifyChecksums = true;
                break;
            case kRequireFix:
                options.sentences.requireFix = true;
                break;
            case 'q':
                options.quiet = true;
                break;
            case 'v':
                options.verbose = true;
                break;
            case 'h':
                return {std::nullopt, UsageText(), false, 0};
            case kVersion:
                return {std::nullopt,
                        std::string(kProgram) + " " + version::kFileVersionText + "\n", false, 0};
            case ':':
                return UsageError("option '" + Shown(OptionNamed(argc, argv, kLongOptions)) +
                                  "' needs a value");
            default:
                return UsageError(UnknownOption(argc, argv, kLongOptions));
        }
    }
    for (int i = optind; i < argc; ++i) {
        options.logs.emplace_back(argv[i]);
    }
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
