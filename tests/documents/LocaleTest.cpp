// The document's bytes do not depend on the process locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Conversion.h"
#include "tests/support/TestFiles.h"

using testing_support::ConvertLog;

namespace {

// Builds the German locale into a private folder, so the test needs no change to the system.
class GermanLocale {
public:
    GermanLocale() {
        const std::string target = (m_dir.Path() / "de_DE.UTF-8").string();
        const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        m_built = std::system(command.c_str()) == 0 && std::filesystem::exists(target);
        // The variables only take effect at the next setlocale(LC_ALL, ""), so building the object
        // changes no conversion by itself.
        setenv("LOCPATH", m_dir.Path().c_str(), 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    // Members are destroyed after this body, so the process is back in the C locale before m_dir
    // goes.
    ~GermanLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        unsetenv("LC_ALL");
    }
    bool Built() const { return m_built; }

private:
    testing_support::TempDir m_dir;
    bool m_built = false;
};

TEST(LocaleTest, AGermanLocaleWritesTheSameBytes) {
    const std::string log =
        "$GPGGA,123519,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPRMC,123520,A,4807.5,S,01131.25,E,022.4,084.4,230394,,*6A\r\n";
    // Taken before any setlocale call, while the program still has the C locale it starts in.
    const std::string inC = ConvertLog(log).kml;

    GermanLocale german;
    ASSERT_TRUE(german.Built()) << "localedef could not build de_DE.UTF-8 (package locales)";
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    // Proves that the comma is in force; without it the comparison below could pass with nothing
    // tested.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(ConvertLog(log).kml, inC);
    // Guards against two equally wrong documents: 4807.038 N is 48 + 7.038/60 = 48.1173, and
    // 01131.000 W is -(11 + 31/60).
    EXPECT_NE(inC.find("-11.51666666667,48.11730000000,545.4"), std::string::npos);
}

}  // namespace
