/*
 * Matches the command line against a table of option records, and lays the same records out as
 * help text. ParseArguments runs one Reader, which walks argv once: operands are collected,
 * "--name" forms go to Long, "-x" forms to Cluster, and both hand the value to the record's
 * callback through Take. What an option means is thus stored by its callback, while operands and
 * the first error come back in ParsedArguments. Callbacks run as their elements are met, so those
 * before an error have already taken effect.
 */
#include "cli/ArgumentParser.h"

#include <algorithm>

#include "convert/runs/FileNames.h"

namespace cli {

namespace {

// Characters before the help text: the help starts in column 26, and HelpLines leaves it the other
// 55 of 80.
constexpr std::size_t kHelpColumn = 25;

bool IsContinuationByte(char c) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80,
    // while the lead byte 0xC3 gives 0xC0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The records whose long name `given` (without "--") is, or begins.
std::vector<const OptionRecord*> Fitting(std::span<const OptionRecord> options,
                                         std::string_view given) {
    std::vector<const OptionRecord*> fits;
    for (const OptionRecord& option : options) {
        // An exact name wins over longer names that begin with it, wherever it stands in the
        // table; otherwise a name that is the start of another could not be given at all.
        if (option.name == given) {
            return {&option};
        }
        if (option.name.starts_with(given)) {
            fits.push_back(&option);
        }
    }
    return fits;
}

const OptionRecord* WithLetter(std::span<const OptionRecord> options, char letter) {
    for (const OptionRecord& option : options) {
        // Letter 0 marks a record without a short name and must match nothing.
        if (option.letter != 0 && option.letter == letter) {
            return &option;
        }
    }
    return nullptr;
}

// An unknown letter of the element `element`, at `at`: the whole character, as typed.
std::string UnknownLetter(std::string_view element, std::size_t at) {
    std::size_t end = at + 1;
    while (end < element.size() && IsContinuationByte(element[end])) {
        ++end;
    }
    const std::string letter(element.substr(at, end - at));
    if (letter == "-") {
        // "--" would read as the end of the options.
        return "unknown option '-' in '" + Shown(element) + "'";
    }
    std::string message = "unknown option '-" + Shown(letter) + "'";
    // A log whose name begins with '-' reads as a cluster of options: say how to give it.
    if (element.find_first_of("./") != std::string_view::npos) {
        message += " (a log named " + Shown(element) + " is given as ./" + Shown(element) +
                   " or after --)";
    }
    return message;
}

class Reader {
public:
    Reader(std::span<const OptionRecord> options, int argc, const char* const* argv)
        : m_options(options), m_argc(argc), m_argv(argv) {}

    ParsedArguments Read() {
        ParsedArguments parsed;
        bool optionsEnded = false;
        // m_next also moves in TakeNext, which is how an option's value is kept from being read as
        // an element of its own. After an option with endsReading the loop stops, so mistakes
        // behind it go unreported.
        for (m_next = 1; m_next < m_argc && !m_stopped;) {
            const std::string_view element = m_argv[m_next++];
            // A lone "-" is an operand, and after "--" so is anything that begins with '-'.
            if (optionsEnded || element == "-" || !element.starts_with('-')) {
                parsed.operands.emplace_back(element);
            } else if (element == "--") {
                optionsEnded = true;
            } else {
                m_error = element.starts_with("--") ? Long(element.substr(2)) : Cluster(element);
            }
            if (m_error) {
                parsed.error = std::move(m_error);
                return parsed;
            }
        }
        return parsed;
    }

private:
    std::optional<std::string> Long(std::string_view body) {
        // Without '=' the position is npos and substr gives the whole body. The first '=' divides:
        // "output=a=b" is the name "output" with the value "a=b".
        const std::size_t equals = body.find('=');
        const std::string_view given = body.substr(0, equals);
        const std::string shown = "--" + Shown(given);
        const auto fits = Fitting(m_options, given);
        if (fits.empty()) {
            return "unknown option '" + shown + "'";
        }
        if (fits.size() > 1) {
            std::string list;
            for (const OptionRecord* fit : fits) {
                list += (list.empty() ? "--" : ", --") + std::string(fit->name);
            }
            return "option '" + shown + "' is ambiguous: " + list;
        }
        const OptionRecord& option = *fits[0];
        // Here an '=' is refused even with nothing after it, as "--quiet=" shows.
        if (option.valueName.empty()) {
            if (equals != std::string_view::npos) {
                return "option '" + shown + "' takes no value";
            }
            return Take(option, "");
        }
        if (equals != std::string_view::npos) {
            return Take(option, std::string(body.substr(equals + 1)));
        }
        return TakeNext(option, shown);
    }

    // Takes letters until one wants a value, which is then the rest of the element or, if nothing
    // is left, the next one. "-qvofile" takes q and v and gives o the value "file"; "-qvo file"
    // does the same. An '=' after the letter is part of the value.
    std::optional<std::string> Cluster(std::string_view element) {
        for (std::size_t at = 1; at < element.size(); ++at) {
            const OptionRecord* option = WithLetter(m_options, element[at]);
            if (option == nullptr) {
                return UnknownLetter(element, at);
            }
            if (!option->valueName.empty()) {
                if (at + 1 < element.size()) {
                    return Take(*option, std::string(element.substr(at + 1)));
                }
                return TakeNext(*option, std::string("-") + option->letter);
            }
            if (auto error = Take(*option, "")) {
                return error;
            }
            // "-hq" ends at h: the letters after it are neither taken nor checked.
            if (m_stopped) {
                break;
            }
        }
        return std::nullopt;
    }

    // The value is the next element, whatever it is.
    std::optional<std::string> TakeNext(const OptionRecord& option, const std::string& shown) {
        if (m_next >= m_argc) {
            return "option '" + shown + "' needs a value";
        }
        return Take(option, m_argv[m_next++]);
    }

    std::optional<std::string> Take(const OptionRecord& option, const std::string& value) {
        // Set before the callback runs; a refused value ends the reading anyway, through the
        // error.
        m_stopped = option.endsReading;
        return option.take(value);
    }

    std::span<const OptionRecord> m_options;
    int m_argc;
    const char* const* m_argv;
    // Element 0 is the program's name.
    int m_next = 1;
    bool m_stopped = false;
    std::optional<std::string> m_error;
};

}  // namespace

ParsedArguments ParseArguments(std::span<const OptionRecord> options, int argc,
                               const char* const* argv) {
    return Reader(options, argc, argv).Read();
}

std::string OptionLines(std::span<const OptionRecord> options) {
    std::string lines;
    for (const OptionRecord& option : options) {
        std::string names = "  ";
        if (option.letter != 0) {
            names.append({'-', option.letter, ',', ' '});
        } else {
            names.append(4, ' ');
        }
        names.append("--").append(option.name);
        if (!option.valueName.empty()) {
            names.append(" ").append(option.valueName);
        }
        // Names too long for their column stand on a line of their own.
        if (names.size() + 1 > kHelpColumn) {
            names.append("\n");
            names.append(kHelpColumn, ' ');
        } else {
            // Names of 25 characters or more went the other way, so at least one space stands
            // before the help.
            names.resize(kHelpColumn, ' ');
        }
        lines += names;
        std::size_t begin = 0;
        for (;;) {
            // The min turns npos into the text's end, so the last line, or an empty help, still
            // gets its '\n'.
            const std::size_t end = std::min(option.help.find('\n', begin), option.help.size());
            lines.append(option.help.substr(begin, end - begin)).append("\n");
            if (end == option.help.size()) {
                break;
            }
            lines += std::string(kHelpColumn, ' ');
            begin = end + 1;
        }
    }
    return lines;
}

std::string HelpLines(std::string_view text) {
    return WrapWords(text, 80 - kHelpColumn);
}

std::string WrapWords(std::string_view text, std::size_t width) {
    std::string lines;
    std::size_t lineStart = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        // The line so far, one space and the word must fit. With width 10, "alpha" and "beta" make
        // exactly 10 and stay together, and "gamma" goes to the next line. A word longer than the
        // width stands uncut on its own line.
        if (lines.size() > lineStart && lines.size() - lineStart + 1 + word.size() > width) {
            lines += '\n';
            lineStart = lines.size();
        } else if (lines.size() > lineStart) {
            lines += ' ';
        }
        lines += word;
        begin = end + 1;
    }
    return lines;
}

std::string Shown(std::string_view value) {
    constexpr std::size_t kShown = 60;
    if (value.size() <= kShown) {
        return convert::EscapedName(value);
    }
    // value[cut] is the first byte dropped. While it continues a character, the cut moves back to
    // that character's start: one in bytes 58 to 60 moves it from 60 to 58. Escaping comes after
    // the cut, so no escape is split.
    std::size_t cut = kShown;
    while (cut > 0 && IsContinuationByte(value[cut])) {
        --cut;
    }
    return convert::EscapedName(value.substr(0, cut)) + "\u2026";
}

}  // namespace cli
