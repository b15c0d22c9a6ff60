// The converter dialog's template, IDD_CONVERT_DIALOG: 18 controls in tab order.

#include "platform/mfc/DialogTemplate.h"
#include "res/resource.h"

namespace {

using mfc::ControlTemplate;
using mfc::WindowKind;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Takes a corner and a size where the template stores two corners: the OK button, at 360, 74 and
// 50 by 16, becomes 360, 74, 410, 90. Adds the child and visible bits, and 0 for no icon.
ControlTemplate Control(WindowKind kind, int id, const char* text, LONG x, LONG y, LONG cx, LONG cy,
                        DWORD style) {
    return {kind, id, text, RECT{x, y, x + cx, y + cy}, kChild | style, 0};
}

// Runs as the program starts, so no call has to register the template.
const bool registered = [] {
    mfc::DialogTemplate t;
    t.id = IDD_CONVERT_DIALOG;
    t.caption = "Ostrel";
    t.rect = RECT{0, 0, 417, 118};
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
              DS_MODALFRAME | DS_SHELLFONT;
    t.extendedStyle = WS_EX_APPWINDOW;
    t.fontName = "MS Shell Dlg";
    t.fontPointSize = 8;
    const auto edit = WindowKind::Edit;
    const auto button = WindowKind::Button;
    const auto label = WindowKind::Static;
    constexpr DWORD kPath = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // ES_NUMBER filters typing but not pasting, so code that reads these fields can still meet
    // other characters than digits.
    constexpr DWORD kNumber = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
    // The order of the rows is the tab order: OK, Cancel, the input file's button and field, the
    // KML file's field and button, Convert, range, tilt, heading. Labels lack WS_TABSTOP and are
    // passed over, so moving a button or field past another changes the keyboard path, while
    // moving a label does not.
    t.controls = {
        Control(button, IDOK, "OK", 360, 74, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Control(button, IDCANCEL, "Cancel", 360, 95, 50, 16, WS_TABSTOP),
        Control(button, IDC_INPUT_BROWSE, ".../", 309, 7, 16, 14, BS_CENTER | WS_TABSTOP),
        Control(edit, IDC_INPUT_FILE, "", 52, 7, 252, 14, kPath),
        Control(edit, IDC_KML_FILE, "", 52, 30, 252, 14, kPath),
        Control(button, IDC_KML_BROWSE, ".../", 309, 30, 16, 14, BS_CENTER | WS_TABSTOP),
        Control(label, IDC_STATIC, "Input file :", 13, 9, 34, 8, kLabel),
        Control(label, IDC_STATIC, "KML file :", 17, 31, 30, 8, kLabel),
        Control(button, IDC_CONVERT, "Convert to KML", 159, 97, 54, 14, BS_CENTER | WS_TABSTOP),
        Control(edit, IDC_RANGE, "", 52, 52, 40, 14, kNumber),
        Control(label, IDC_STATIC, "Tilt :", 32, 79, 15, 8, kLabel),
        Control(edit, IDC_TILT, "", 52, 76, 40, 14, kNumber),
        Control(label, IDC_STATIC, "Range :", 21, 55, 26, 8, kLabel),
        Control(edit, IDC_HEADING, "", 52, 97, 40, 14, kNumber),
        Control(label, IDC_STATIC, "Heading :", 15, 99, 32, 8, kLabel),
        Control(label, IDC_STATIC, "meters", 97, 55, 23, 8, kLabel),
        Control(label, IDC_STATIC, "degrees", 97, 78, 27, 8, kLabel),
        Control(label, IDC_STATIC, "degrees", 97, 99, 27, 8, kLabel),
    };
    mfc::RegisterDialogTemplate(std::move(t));
    return true;
}();

}  // namespace
