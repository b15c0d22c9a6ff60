// Under a German locale the dialog writes the same bytes as under C. The locale is built into
// a private folder and set before the Qt application object (which reads it) exists.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Ostrel.h"
#include "platform/desktop/qt/QtDesktop.h"
#include "res/resource.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Converts `log` through the real window, as a user would, and returns the document.
std::string ConvertThroughTheWindow(const std::string& log) {
    desktop::qt::Qt().onMessageBox = [](QMessageBox& box) { box.accept(); };
    desktop::qt::Qt().onDialogShown = [&](QDialog& dialog) {
        auto* input = dialog.findChild<QLineEdit*>(QStringLiteral("control%1").arg(IDC_INPUT_FILE));
        QTest::keyClicks(input, QString::fromStdString(log));
        QTest::mouseClick(
            dialog.findChild<QPushButton*>(QStringLiteral("control%1").arg(IDC_CONVERT)),
            Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    theApp.InitInstance();
    return ReadAll(log + ".kml");
}

TEST(GermanLocaleTest, TheDialogWritesTheSameBytesAsUnderC) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ostrel-de-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string locale = (dir / "de_DE.UTF-8").string();
    ASSERT_EQ(std::system(("localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1").c_str()),
              0);
    setenv("LOCPATH", dir.c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);

    const std::string log = (dir / "walk.log").string();
    std::ofstream(log, std::ios::binary)
        << "$GPGGA,123519,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
           "$GPRMC,123520,A,4807.5,S,01131.25,E,022.4,084.4,230394,,*6A\r\n";
    const std::string german = ConvertThroughTheWindow(log);  // Qt sets the locale here
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    std::setlocale(LC_ALL, "C");
    const std::string inC = ConvertThroughTheWindow(log);
    EXPECT_EQ(german, inC);
    EXPECT_NE(inC.find("\t\t\t\t\t-11.51666666667,48.11730000000,545.4\r\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
