#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "convert/encode/FixedDecimal.h"
#include "convert/read/DecimalPrefix.h"
#include "dialog/Ostreldlg.h"

namespace {

std::string Written(const char* coordinates) {
    convert::Fragment out;
    convert::AppendFixedDecimal(out, CConvertDlg::NmeaToDegrees(coordinates));
    return std::string(out.View());
}

TEST(NmeaToDegreesTest, WrittenValues) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"130.500N", "1.50833333333"},   {"145.300E", "1.75500000000"},
        {"130.500S", "-1.50833333333"},  {"145.300W", "-1.75500000000"},
        {"130.500s", "1.50833333333"},  // only upper-case S and W turn the sign
        {"130.525", "1.50866666667"},   // the last character is always the letter
        {"130.525N", "1.50875000000"},   {"", "0.00000000000"},
        {"N", "0.00000000000"},          {"E", "0.00000000000"},
        {"S", "-0.00000000000"},         {"W", "-0.00000000000"},
        {"-130.500N", "-1.50833333333"}, {"-130.500S", "1.50833333333"},
        {"4807.038N", "48.11730000000"}, {"17518.8938E", "175.31489666667"},
        {"  +130.5N", "1.50833333333"},  // leading white space and a plus sign
        {"1.305e2N", "1.50833333333"},   // an exponent
        {"130.5e+N", "1.50833333333"},   // an exponent without digits is not read
        {".5N", "0.00833333333"},        {"130.N", "1.50000000000"},
        {"12abcN", "0.20000000000"},  // reading stops at the first other character
        {"abcN", "0.00000000000"},       {".N", "0.00000000000"},
        {"-N", "0.00000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.text), c.written) << c.text;
    }
}

// strtod would read these as hexadecimal, infinity or NaN; here they are no numbers, or a
// number up to the first character outside the decimal grammar.
TEST(NmeaToDegreesTest, OnlyTheDecimalGrammarIsRead) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"0x1AN", "0.00000000000"},
        {"infN", "0.00000000000"},
        {"-infinityS", "-0.00000000000"},
        {"nanE", "0.00000000000"},
        {"NAN(123)E", "0.00000000000"},
        {"1e5000N", nullptr},
        {"-1e5000N", nullptr},
        {"1e-5000N", "0.00000000000"},
    };
    for (const auto& c : cases) {
        const double value = CConvertDlg::NmeaToDegrees(c.text);
        EXPECT_TRUE(std::isfinite(value)) << c.text;
        if (c.written != nullptr) {
            EXPECT_EQ(Written(c.text), c.written) << c.text;
        }
    }
}

// Past the 32-bit range the degrees-and-minutes split goes on in double precision.
TEST(NmeaToDegreesTest, WholePartsBeyond32BitsGiveTheWideSplit) {
    EXPECT_EQ(Written("2147483647.5N"), "21474836.79166666791");
    EXPECT_EQ(Written("3000000030.0N"), "30000000.50000000000");
    EXPECT_EQ(Written("-3000000030.0N"), "-30000000.50000000000");
    EXPECT_TRUE(std::isfinite(CConvertDlg::NmeaToDegrees("1.7976931348623157e308N")));
    EXPECT_TRUE(std::isfinite(CConvertDlg::NmeaToDegrees("-1.7976931348623157e308S")));
}

}  // namespace

namespace {

// The quick paths of reading and writing numbers agree with the standard library's correctly
// rounded conversions, near ties included.
TEST(NumberConversionTest, QuickPathsAgreeWithTheStandardConversions) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> degrees(-400.0, 400.0);
    std::uniform_int_distribution<int> digits(0, 9);
    for (int i = 0; i < 200000; ++i) {
        double value = degrees(rng);
        if (i % 4 == 1) {
            value = std::round(value * 1e11) / 1e11 + 0.5e-11;  // as near a tie as doubles go
        } else if (i % 4 == 2) {
            value = std::ldexp(std::round(std::ldexp(value, 12)), -12);  // exact ties
        }
        char expected[64];
        const auto r = std::to_chars(expected, expected + sizeof expected, value,
                                     std::chars_format::fixed, 11);
        convert::Fragment out;
        convert::AppendFixedDecimal(out, value);
        ASSERT_EQ(out.View(), std::string_view(expected, r.ptr - expected)) << value;

        std::string text = std::to_string(static_cast<int>(value * 100));
        text += '.';
        for (int d = i % 9; d > 0; --d) {
            text += static_cast<char>('0' + digits(rng));
        }
        double parsed = 0;
        std::from_chars(text.data(), text.data() + text.size(), parsed);
        ASSERT_EQ(convert::ReadDecimalPrefix(text), parsed) << text;
    }
}

// Plain digits with a point take a quick path up to fifteen digits; past it, or with anything
// else in the text, the general one. Both agree with the standard conversion.
TEST(NumberConversionTest, PlainDecimalsAtTheQuickPathsEdges) {
    for (const std::string text :
         {"123456789012345", "1234567890123456", "12345678.9012345", "1234567.890123456",
          "9007199254740993", ".5", "5.", "0.000000000000001", "4807.038", "00004807.0380000",
          "99999999999999.9"}) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(convert::ReadDecimalPrefix(text), expected) << text;
    }
    EXPECT_EQ(convert::ReadDecimalPrefix("."), 0.0);
    EXPECT_EQ(convert::ReadDecimalPrefix("1.2.3"), 1.2);
    EXPECT_EQ(convert::ReadDecimalPrefix("12a"), 12.0);
}

}  // namespace
