/*
 * Takes the options that choose which sentences of a log are read, storing them in
 * options.sentences. The talker list is checked as a whole before it is stored; the other two are
 * plain flags.
 */
#include "cli/options/OptionGroups.h"

#include <algorithm>

#include "cli/options/OptionValues.h"

namespace cli {

namespace {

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
        // The length is tested first, so list[begin + 1] is read only when it exists. It also
        // refuses empty items: for "GP," the second turn has begin = 3 and comma = 3, a length of
        // 0.
        if (comma - begin != 2 || !convert::TalkerSet::IsTalker(list[begin], list[begin + 1])) {
            return false;
        }
        talkers.Add(list[begin], list[begin + 1]);
        if (comma == list.size()) {
            break;
        }
        begin = comma + 1;
    }
    // Stored only after the last id has passed, so a refused list leaves the earlier talkers in
    // place.
    into = talkers;
    return true;
}

}  // namespace

std::vector<OptionRecord> InputOptions(Options& options) {
    return {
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
         Flag(options.sentences.verifyChecksums)},
        {"require-fix", 0, "",
         "read a GGA sentence only with a fix (quality 1 to 8),\n"
         "and a GGA or RMC sentence only with a well-formed\n"
         "latitude and longitude",
         Flag(options.sentences.requireFix)},
    };
}

}  // namespace cli
