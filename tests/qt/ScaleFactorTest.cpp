// The converter dialog and the About box at the scale factor the environment gives
// (QT_SCALE_FACTOR, one CTest run per factor): laid out from dialog units, every label's and
// button's text fits inside its control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Ostrel.h"
#include "platform/desktop/qt/QtDesktop.h"

namespace {

// Each text that does not fit its control: the text, its width and the room for it.
std::vector<std::string> ClippedTexts(QDialog& dialog) {
    std::vector<std::string> clipped;
    const auto check = [&](QWidget* widget, const QString& text, int room) {
        const int width = QFontMetrics(widget->font()).horizontalAdvance(text);
        if (width > room) {
            clipped.push_back(text.toStdString() + ": " + std::to_string(width) + " > " +
                              std::to_string(room));
        }
    };
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            check(label, label->text(), label->contentsRect().width());
        }
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        check(button, button->text(), contents.width());
    }
    return clipped;
}

TEST(ScaleFactorTest, EveryTextFitsItsControl) {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    ASSERT_NE(factor, nullptr) << "run with QT_SCALE_FACTOR set";
    std::vector<std::string> converter;
    std::vector<std::string> about;
    bool aboutShown = false;
    desktop::qt::Qt().onDialogShown = [&](QDialog& dialog) {
        if (dialog.objectName() == QStringLiteral("dialog100")) {
            aboutShown = true;
            about = ClippedTexts(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return;
        }
        converter = ClippedTexts(dialog);
        // The About box, from the system menu's last entry.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->actions().last()->trigger();
            menu->close();
        });
        QTest::keyClick(&dialog, Qt::Key_Space, Qt::AltModifier);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(converter, std::vector<std::string>{}) << "at " << factor;
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(about, std::vector<std::string>{}) << "at " << factor;
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), std::atof(factor));
}

}  // namespace
