// The About box's template, IDD_ABOUTBOX.

#include "platform/mfc/DialogTemplate.h"
#include "res/resource.h"

namespace {

using mfc::ControlTemplate;
using mfc::WindowKind;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Initialising this constant runs the lambda at start-up, which registers the template without
// anyone calling into this file; the value itself is not read here.
const bool registered = [] {
    mfc::DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = "About Ostrel";
    // Corners, not sizes: the OK button's 178, 7, 228, 23 makes it 50 wide and 16 high.
    t.rect = RECT{0, 0, 235, 55};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;
    t.fontName = "MS Shell Dlg";
    t.fontPointSize = 8;
    // The icon control leaves its text empty and names its picture in the last field, where the
    // others hold 0.
    t.controls = {
        ControlTemplate{WindowKind::Static, IDC_STATIC, "", RECT{11, 17, 31, 37}, kChild | SS_ICON,
                        IDR_MAINFRAME},
        ControlTemplate{WindowKind::Static, IDC_STATIC, "Ostrel Version 1.0", RECT{40, 10, 159, 18},
                        kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0},
        ControlTemplate{WindowKind::Static, IDC_STATIC, "GPS logs to KML, 2026",
                        RECT{40, 25, 159, 33}, kChild | SS_LEFT | WS_GROUP, 0},
        ControlTemplate{WindowKind::Button, IDOK, "OK", RECT{178, 7, 228, 23},
                        kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
    };
    mfc::RegisterDialogTemplate(std::move(t));
    return true;
}();

}  // namespace
