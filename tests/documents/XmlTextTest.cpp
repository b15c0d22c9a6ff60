/*
 * Checks how text becomes XML character data: markup is escaped, valid UTF-8 is kept, bytes that
 * are not UTF-8 are read as Windows-1252, and characters XML does not allow become U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "convert/encode/XmlText.h"

namespace {

std::string Escaped(const std::string& text) {
    convert::Fragment out;
    convert::AppendXmlText(out, text);
    return std::string(out.View());
}

TEST(XmlTextTest, Cases) {
    const struct {
        // A std::string, so that a case can hold a NUL when built with its length.
        std::string text;
        // For ED A0 80 each byte is read alone: ED and A0 keep their code points, and 80 is the
        // euro sign.
        std::string written;
    } cases[] = {
        {"C:\\logs\\drive 1.log", "C:\\logs\\drive 1.log"},  // plain ASCII stays as it is
        {"a>b \"q\" 'x'", "a>b \"q\" 'x'"},
        {"R&D <new>", "R&amp;D &lt;new>"},
        {"a]]>b ]>", "a]]&gt;b ]>"},
        {"tab\there", "tab\there"},
        {std::string("nul\0x\x01\x1f\x7f", 8), "nul\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\x7f"},
        {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9B\xB0",
         "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9B\xB0"},
        {"Gr\xFC\xDF", "Gr\xC3\xBC\xC3\x9F"},                  // Windows-1252 bytes
        {"\x80\x9F\x81", "\xE2\x82\xAC\xC5\xB8\xEF\xBF\xBD"},  // 0x81 is undefined there
        {"\xC3", "\xC3\x83"},                                  // a cut sequence is a letter
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                      // overlong: two letters
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},      // a surrogate is no character
        {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.text), c.written) << c.text;
    }
}

TEST(XmlTextTest, LongTextsAreWrittenWhole) {
    // The ampersand comes last, so 5001 characters must give 5005, with escaping still working
    // after a long plain run.
    const std::string path(5000, 'p');
    EXPECT_EQ(Escaped(path + "&"), path + "&amp;");
}

}  // namespace
