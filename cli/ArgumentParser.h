#pragma once
// The command line read against a table of option records: GNU's forms (--name, --name=VALUE,
// --name VALUE, an unambiguous abbreviation of a name, -x, clusters such as -qv, -oVALUE,
// -o VALUE, "--" before operands that begin with '-', options among the operands), with the
// same messages on every system. The usage text's option lines are made from the same records.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Takes an option with its value ("" for an option without one); a message when the value is
// refused, which ends the reading.
using OptionTake = std::function<std::optional<std::string>(const std::string& value)>;

struct OptionRecord {
    std::string_view name;       // the long name, without "--"
    char letter = 0;             // the short name, if there is one
    std::string_view valueName;  // what the value is called in the usage text; empty: no value
    std::string help;            // the usage text's lines for it, '\n' between them
    OptionTake take;
    bool endsReading = false;  // --help and --version: what follows is not read
};

struct ParsedArguments {
    std::vector<std::string> operands;
    std::optional<std::string> error;  // the first thing that was wrong, as a usage error says
};

ParsedArguments ParseArguments(std::span<const OptionRecord> options, int argc,
                               const char* const* argv);

// The option lines of the usage text: the names from column 3, the help from column 26.
std::string OptionLines(std::span<const OptionRecord> options);
// `text` in lines of at most `width` characters, '\n' between them: as many words on each as
// fit. HelpLines: for the help's column.
std::string WrapWords(std::string_view text, std::size_t width);
std::string HelpLines(std::string_view text);

// A value as a message quotes it: cut after about 60 characters, and never inside one, with
// its control characters escaped.
std::string Shown(std::string_view value);

}  // namespace cli
