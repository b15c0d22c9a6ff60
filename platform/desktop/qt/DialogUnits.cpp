/*
 * Turns a point size into a font, the font into base units, and template rectangles into pixels.
 */
#include "platform/desktop/qt/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>

namespace desktop::qt {

QFont DialogFont(int pointSize) {
    QFont font = QApplication::font();
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Averages 52 letters, rounded to nearest: a width of 338 gives 13, then 14 / 2 = 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

QRect ToPixels(const RECT& r, DialogBaseUnits units) {
    // Adding half the divisor rounds: 7 units at x = 6 give 44 / 4 = 11.
    const auto x = [&](LONG v) { return static_cast<int>((v * units.x + 2) / 4); };
    const auto y = [&](LONG v) { return static_cast<int>((v * units.y + 4) / 8); };
    return QRect(x(r.left), y(r.top), x(r.right) - x(r.left), y(r.bottom) - y(r.top));
}

}  // namespace desktop::qt
