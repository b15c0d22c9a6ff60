// The one source file of the desktop that includes <windows.h>: the dialog procedure and the
// calls into the dialog manager, message boxes, the file dialog and the cursor.

#include "platform/desktop/win32/User32.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After <windows.h>, which they build on.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

namespace desktop::win32 {

namespace {

// A dialog on screen: whom to tell, and whether the layer is setting a control's text.
struct DialogState {
    // Not owned; RunDialog points it at its caller's object before the dialog is made.
    DialogEvents* events = nullptr;
    // True only while SetControlText sets a text, so that DialogProcedure can tell the layer's
    // change from the user's.
    bool applyingLayerText = false;
};

// Null until WM_INITDIALOG has stored the pointer. The system sends some messages, such as
// WM_SETFONT, before that one, and the dialog procedure must let them pass.
DialogState* StateOf(HWND dialog) {
    return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

HWND Native(NativeWindow window) {
    return static_cast<HWND>(window);
}

std::string WindowText(HWND window) {
    // The reported length leaves out the NUL, so one byte more is allocated and the text is then
    // cut to what was copied: "abc" reports 3, gets 4 bytes and ends at 3. An empty or failed read
    // gives an empty string.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

void ReportFocus(HWND dialog, DialogState& state) {
    const HWND focus = GetFocus();
    // The focus may lie outside the dialog or in a window nested inside a control, where the id
    // would mean nothing to the layer; only a direct child of the dialog is reported.
    if (focus != nullptr && GetParent(focus) == dialog) {
        state.events->FocusMoved(GetDlgCtrlID(focus));
    }
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The address that RunDialog handed to DialogBoxParamA. It is stored before Created runs,
        // because SetControlText, called from there, finds the state through the window and does
        // nothing without it.
        auto* state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state->events->Created(dialog);
        return FALSE;  // Created set the focus where the layer has it
    }
    DialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            const auto control = reinterpret_cast<HWND>(lParam);
            // Setting a text from the program can raise EN_CHANGE just as typing does. While the
            // layer's text is going in, the message is swallowed, or the layer would get its own
            // text back as the user's.
            if (code == EN_CHANGE && control != nullptr) {
                if (!state->applyingLayerText) {
                    DWORD caret = 0;
                    // The last argument receives the end of the selection, which after typing is
                    // empty and so ends at the caret.
                    SendMessageA(control, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
                    state->events->EditChanged(id, WindowText(control), caret);
                }
                return TRUE;
            }
            // BN_CLICKED is 0, the code that also comes with the IDOK and IDCANCEL which the
            // dialog manager sends for Enter and Escape, so those keys take this path even where
            // the dialog has no such button.
            if (code == BN_CLICKED) {
                // Focus moves are not reported as they happen; the layer catches up here, before
                // the command, so that the command runs with the focus where the user left it.
                ReportFocus(dialog, *state);
                state->events->Command(id);
                return TRUE;
            }
            return FALSE;
        }
        case WM_SYSCOMMAND:
            if (state->events->SystemCommand(static_cast<unsigned>(wParam))) {
                // The return value of a dialog procedure only says that the message was handled;
                // the message's own result has to be stored in the window.
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            return FALSE;
        case WM_DROPFILES: {
            // In the code page of the "A" calls that open them, as the file dialog gives paths.
            const auto drop = reinterpret_cast<HDROP>(wParam);
            std::vector<std::string> files;
            // The index 0xFFFFFFFF asks for the number of files; below, a null buffer asks for the
            // length of one path without its NUL.
            const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                std::string path(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
                // The extra byte gave the copy room for its NUL, and the returned length drops it
                // again.
                path.resize(DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size())));
                files.push_back(std::move(path));
            }
            // Frees the memory behind the handle, so the paths are copied out before it, and the
            // handler, which may run for long, is called after it.
            DragFinish(drop);
            state->events->FilesDropped(std::move(files));
            return TRUE;
        }
        case WM_QUERYDRAGICON:
            if (const unsigned icon = state->events->DragIconResource()) {
                // This is one of the few messages whose result a dialog procedure returns directly
                // instead of storing it in the window.
                return reinterpret_cast<INT_PTR>(LoadImageA(GetModuleHandleA(nullptr),
                                                            MAKEINTRESOURCEA(icon), IMAGE_ICON, 0,
                                                            0, LR_DEFAULTSIZE | LR_SHARED));
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

std::intptr_t RunDialog(unsigned templateId, NativeWindow owner, DialogEvents& events) {
    // Lives on this stack frame, which is enough: DialogBoxParamA returns only when the dialog has
    // ended, so the pointer kept in the window holds for the dialog's whole life.
    DialogState state;
    state.events = &events;
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), Native(owner),
                           DialogProcedure, reinterpret_cast<LPARAM>(&state));
}

void EndDialog(NativeWindow dialog, std::intptr_t result) {
    ::EndDialog(Native(dialog), result);
}

void SetTitle(NativeWindow dialog, const std::string& text) {
    if (WindowText(Native(dialog)) != text) {
        SetWindowTextA(Native(dialog), text.c_str());
    }
}

void SetControlText(NativeWindow dialog, int id, const std::string& text,
                    std::size_t selectionStart, std::size_t selectionEnd) {
    const HWND control = GetDlgItem(Native(dialog), id);
    DialogState* state = StateOf(Native(dialog));
    // An equal text stops here, selection included. This ends the circle in which the user types,
    // the layer takes the text over and announces it, and the call comes back with what the
    // control already shows; setting it again would disturb the caret.
    if (control == nullptr || state == nullptr || WindowText(control) == text) {
        return;
    }
    // EN_CHANGE arrives inside SetWindowTextA, before it returns, so the flag need cover no more
    // than that call.
    state->applyingLayerText = true;
    SetWindowTextA(control, text.c_str());
    state->applyingLayerText = false;
    char className[16] = "";
    GetClassNameA(control, className, sizeof className);
    // Class names are compared without letter case, as the system does. Buttons and static texts
    // have no selection to set.
    if (lstrcmpiA(className, "Edit") == 0) {
        SendMessageA(control, EM_SETSEL, selectionStart, static_cast<LPARAM>(selectionEnd));
    }
}

void LimitText(NativeWindow dialog, int id, std::size_t limit) {
    // An edit control takes a limit of 0 as its largest possible length, not as a ban on text. The
    // limit holds for typing, not for texts that the program sets.
    SendDlgItemMessageA(Native(dialog), id, EM_LIMITTEXT, limit, 0);
}

void FocusControl(NativeWindow dialog, int id) {
    if (const HWND control = GetDlgItem(Native(dialog), id)) {
        SetFocus(control);
    }
}

void AppendSystemMenu(NativeWindow dialog, bool separator, unsigned command,
                      const std::string& text) {
    // FALSE gives the window's own copy of the system menu, open to changes; TRUE would throw
    // earlier additions away. It is null for a window without a system menu.
    const HMENU menu = GetSystemMenu(Native(dialog), FALSE);
    if (menu == nullptr) {
        return;
    }
    if (separator) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
        AppendMenuA(menu, MF_STRING, command, text.c_str());
    }
}

void SetIcons(NativeWindow dialog, unsigned bigIconResource, unsigned smallIconResource) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const struct {
        unsigned resource;
        WPARAM kind;
        int width;
        int height;
    } icons[] = {
        {bigIconResource, ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
        {smallIconResource, ICON_SMALL, GetSystemMetrics(SM_CXSMICON),
         GetSystemMetrics(SM_CYSMICON)},
    };
    for (const auto& icon : icons) {
        // 0 means that the layer names no icon, and the window keeps what it has.
        if (icon.resource == 0) {
            continue;
        }
        // Shared icons belong to the system, which frees them with the program.
        const HANDLE image = LoadImageA(program, MAKEINTRESOURCEA(icon.resource), IMAGE_ICON,
                                        icon.width, icon.height, LR_SHARED);
        if (image != nullptr) {
            SendMessageA(Native(dialog), WM_SETICON, icon.kind, reinterpret_cast<LPARAM>(image));
        }
    }
}

void ShowState(NativeWindow dialog, bool minimized, bool maximized) {
    const HWND window = Native(dialog);
    const bool isMinimized = IsIconic(window) != FALSE;
    const bool isMaximized = IsZoomed(window) != FALSE;
    // Callers also come here when only an icon changed, so ShowWindow is called just for a
    // difference; SW_RESTORE would otherwise activate the window as well. Minimized wins when both
    // flags are set.
    if (minimized != isMinimized || maximized != isMaximized) {
        ShowWindow(window, minimized ? SW_MINIMIZE : maximized ? SW_MAXIMIZE : SW_RESTORE);
    }
}

void AcceptFiles(NativeWindow dialog, bool accept) {
    DragAcceptFiles(Native(dialog), accept ? TRUE : FALSE);
}

int ShowMessageBox(NativeWindow owner, const std::string& text, const std::string& caption,
                   unsigned type) {
    return ::MessageBoxA(Native(owner), text.c_str(), caption.c_str(), type);
}

std::optional<std::string> OpenFileName(NativeWindow owner, const std::string& filter,
                                        unsigned filterIndex, unsigned flags, bool save) {
    // Must start with a NUL, because the dialog reads the buffer as the file name to propose
    // before it writes the chosen path there.
    std::vector<char> file(32768, '\0');
    const std::string filters = filter + '\0';  // the list ends with an empty pair
    OPENFILENAMEA ofn{};
    // The record of the older size, without the fields later systems added.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = Native(owner);
    ofn.lpstrFilter = filters.c_str();
    // Counts from 1; 0 would mean the custom filter, which is not set here.
    ofn.nFilterIndex = filterIndex;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = flags;
    if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn))) {
        return std::nullopt;
    }
    return std::string(file.data());
}

void ShowWaitCursor(bool wait) {
    SetCursor(LoadCursorA(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

void InitCommonControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    // A template that uses a control class not yet registered fails to open, so the common
    // controls must be registered before the first dialog that has one.
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
}

int SystemMetric(int index) {
    return GetSystemMetrics(index);
}

void DebugOutput(const char* text) {
    OutputDebugStringA(text);
}

NativeWindow ActiveWindow() {
    // Looks only at windows of the calling thread, and is null when none of them is active.
    return GetActiveWindow();
}

}  // namespace desktop::win32
