#pragma once
// Dialog templates: what the resources say a dialog holds, in dialog units, and the window
// tree that DoModal builds from one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/Window.h"

namespace mfc {

struct ControlTemplate {
    WindowKind kind = WindowKind::Static;
    int id = -1;
    std::string text;
    RECT rect;  // left, top, right, bottom in dialog units
    DWORD style = 0;
    UINT iconResource = 0;  // a static icon's resource id
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    RECT rect;
    DWORD style = 0;
    DWORD extendedStyle = 0;
    std::string fontName;
    int fontPointSize = 0;
    std::vector<ControlTemplate> controls;  // in tab order
};

void RegisterDialogTemplate(DialogTemplate dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);
// Every registered template, by id: what the Windows build compiles into dialog resources.
const std::map<UINT, DialogTemplate>& DialogTemplates();

// The entries that every system menu starts with; a program's own entries follow them.
std::vector<MenuItem> StandardSystemMenu();

// The dialog's window with one child per control, the system menu when it has one, and a
// client area of the template's size at the dialog font's base units (6 by 13 pixels).
std::unique_ptr<Window> CreateDialogWindow(const DialogTemplate& dialogTemplate);

// Dialog units to pixels at base units of baseX by baseY pixels.
constexpr LONG DialogUnitsToPixelsX(LONG units, int baseX = 6) {
    return (units * baseX + 2) / 4;
}
constexpr LONG DialogUnitsToPixelsY(LONG units, int baseY = 13) {
    return (units * baseY + 4) / 8;
}

}  // namespace mfc
