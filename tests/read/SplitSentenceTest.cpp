/*
 * Checks how SplitSentence cuts a sentence at commas and the asterisk into the dialog's slot
 * table, and the count it returns. After a split, Slots copies the fields back together with the
 * two slots behind them, which must hold "#" and an empty string. A sentence with more than 28
 * fields, or with a field over 19 characters, gives -1 instead of a count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/Ostreldlg.h"

namespace {

std::vector<std::string> Slots(const CConvertDlg& dlg, int count) {
    std::vector<std::string> slots;
    for (int i = 0; i < count; ++i) {
        slots.emplace_back(dlg.m_fields.slot[i]);
    }
    return slots;
}

TEST(SplitSentenceTest, FieldsThenHashThenEmpty) {
    const struct {
        const char* sentence;
        std::vector<std::string> slots;  // the n fields, then "#" and ""
    } cases[] = {
        {"", {"#", ""}},
        {"\r\n", {"#", ""}},
        {"a", {"a", "#", ""}},
        {"a,b*7F\r\n", {"a", "b", "7F", "#", ""}},
        {"a,,b", {"a", "", "b", "#", ""}},
        {"a,b,\n", {"a", "b", "#", ""}},  // a trailing separator adds no field
        {",a", {"", "a", "#", ""}},
        {"a\rb,c", {"a", "#", ""}},  // the sentence ends at its first line end
        {"$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*6A",
         {"$GPRMC", "123520", "A", "4807.038", "N", "01131.000", "E", "022.4", "084.4", "230394",
          "", "", "6A", "#", ""}},
    };
    for (const auto& c : cases) {
        CConvertDlg dlg;
        const int n = dlg.SplitSentence(c.sentence);
        // The expected list ends in "#" and "", which are not fields: "a,,b" lists five slots and
        // must return 3.
        EXPECT_EQ(n, static_cast<int>(c.slots.size()) - 2) << c.sentence;
        EXPECT_EQ(Slots(dlg, static_cast<int>(c.slots.size())), c.slots) << c.sentence;
    }
}

TEST(SplitSentenceTest, AFullGgaSentenceHasSixteenFields) {
    CConvertDlg dlg;
    EXPECT_EQ(
        dlg.SplitSentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"), 16);
    EXPECT_STREQ(dlg.m_fields.slot[15], "47");
    EXPECT_STREQ(dlg.m_fields.slot[16], "#");
}

TEST(SplitSentenceTest, SentencesBeyondTheTableAreRefused) {
    CConvertDlg dlg;
    // 27 commas and an x make 28 fields, so the two end marks land in slots 28 and 29. One comma
    // more makes 29 fields.
    EXPECT_EQ(dlg.SplitSentence(std::string(27, ',').append("x").c_str()), 28);
    EXPECT_STREQ(dlg.m_fields.slot[28], "#");
    EXPECT_STREQ(dlg.m_fields.slot[29], "");
    EXPECT_EQ(dlg.SplitSentence(std::string(28, ',').append("x").c_str()), -1);
    EXPECT_EQ(dlg.SplitSentence(std::string(19, 'f').c_str()), 1);
    EXPECT_EQ(dlg.SplitSentence(std::string(20, 'f').c_str()), -1);
    EXPECT_EQ(dlg.SplitSentence(("a," + std::string(5000, 'f')).c_str()), -1);
}

}  // namespace
