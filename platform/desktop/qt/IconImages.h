#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/mfc/WinUser.h"

namespace desktop::qt {

// The images of an icon resource (an icon file held by the resources).
QIcon WindowIcon(HICON icon);
QPixmap IconPixmap(HICON icon, int size);

}  // namespace desktop::qt
