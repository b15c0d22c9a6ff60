#pragma once

#include <QFont>
#include <QRect>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

namespace desktop::qt {

// The dialog-unit rule: a horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its height.
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};

// The font a template names, at its size; the desktop's own family stands in for the
// Windows shell font.
QFont DialogFont(int pointSize);
DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect ToPixels(const RECT& dialogUnits, DialogBaseUnits units);

}  // namespace desktop::qt
