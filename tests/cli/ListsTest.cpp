// The lists that the man page and the bash completion write out by hand name exactly what the
// tables hold: each document kind's option and extension, each value of --data with the
// sentences that give it, each field of --color-by and each unit of --speed-unit. (The help
// makes its lists from the tables.)

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "convert/base/DocumentKinds.h"
#include "convert/documents/DataFields.h"
#include "tests/support/TestFiles.h"

namespace {

std::string SourceFile(const std::string& path) {
    return testing_support::ReadBytes(std::string(OSTREL_SOURCE_DIR) + "/" + path);
}

// The text of `text` from `begin` up to `end`, both found after `begin`; "" when either is
// missing.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
    const std::size_t from = text.find(begin);
    if (from == std::string::npos) {
        return "";
    }
    const std::size_t to = text.find(end, from + begin.size());
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

std::vector<std::string> Words(const std::string& text) {
    return Matches(text, std::regex(R"((\S+))"));
}

std::vector<std::string> DataNames() {
    std::vector<std::string> names;
    for (const convert::DataFieldRow& row : convert::kDataFields) {
        names.emplace_back(row.name);
    }
    return names;
}

std::vector<std::string> ColorNames() {
    std::vector<std::string> names = {"altitude"};
    for (const convert::DataFieldRow& row : convert::kDataFields) {
        if (row.color != convert::ColorScaleOf::None) {
            names.emplace_back(row.name);
        }
    }
    return names;
}

std::vector<std::string> SpeedUnits() {
    const auto symbols = convert::SpeedSymbols();
    return {symbols.begin(), symbols.end()};
}

// The man page's bold words of one option's entry that are values, not options or sections.
std::vector<std::string> BoldValues(const std::string& entry) {
    return Matches(entry, std::regex(R"(\\fB([a-z/]+)\\fR)"));
}

TEST(ListsTest, TheManPageNamesWhatTheTablesHold) {
    const std::string man = SourceFile("cli/ostrel-convert.1.in");
    // Each value of --data on a line of its own, with the sentences that give it.
    const std::string data = Between(man, "\\fB\\-\\-data\\fR \\fILIST\\fR", ".RE");
    const std::vector<std::string> names =
        Matches(data, std::regex(R"(\.TP(?: \d+)?\n\\fB([a-z]+)\\fR\n)"));
    EXPECT_EQ(names, DataNames());
    for (const convert::DataFieldRow& row : convert::kDataFields) {
        const std::string entry =
            "\\fB" + std::string(row.name) + "\\fR\n" + convert::SentencesOf(row) + ": ";
        EXPECT_NE(data.find(entry), std::string::npos) << entry;
    }
    EXPECT_EQ(BoldValues(Between(man, "\\fB\\-\\-color\\-by\\fR \\fIFIELD\\fR", ".TP")),
              ColorNames());
    EXPECT_EQ(BoldValues(Between(man, "\\fB\\-\\-speed\\-unit\\fR \\fIUNIT\\fR", ".TP")),
              SpeedUnits());
    // Each kind's option has its entry, and the output's names each extension.
    const std::string output = Between(man, "\\fB\\-\\-output\\fR \\fIFILE\\fR", ".TP");
    for (const convert::DocumentKindRow& row : convert::kDocumentKinds) {
        EXPECT_NE(output.find("\\fI" + std::string(row.extension) + "\\fR"), std::string::npos)
            << row.extension;
        if (!row.option.empty()) {
            const std::string option = "\\fB\\-\\-" + std::string(row.option.substr(2)) + "\\fR";
            EXPECT_NE(man.find(".TP\n" + option + "\n"), std::string::npos) << row.option;
            EXPECT_NE(output.find(option), std::string::npos) << row.option;
        }
    }
}

TEST(ListsTest, TheCompletionOffersWhatTheTablesHold) {
    const std::string bash = SourceFile("cli/ostrel-convert.bash");
    const std::regex words(R"rx(compgen -W "([^"]*)")rx");
    EXPECT_EQ(Words(Matches(Between(bash, "--color-by)", ";;"), words).at(0)), ColorNames());
    EXPECT_EQ(Words(Matches(Between(bash, "--speed-unit)", ";;"), words).at(0)), SpeedUnits());
    // The names of --data, which go on after a comma.
    std::string names;
    for (const std::string& part :
         Matches(Between(bash, "--data)", ";;"), std::regex(R"rx(names\+?="([^"]*)")rx"))) {
        names += " " + part;
    }
    std::vector<std::string> offered = Words(names);
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(offered.end() - 2, offered.end()),
              (std::vector<std::string>{"all", "none"}));
    offered.resize(offered.size() - 2);
    EXPECT_EQ(offered, DataNames());
}

}  // namespace
