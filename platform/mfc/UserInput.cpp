/*
 * Turns user actions into changes of the Window tree and messages for the CWnd objects attached to
 * it. Typing, pasting and erasing all go through ReplaceSelection, while clicks, Escape, system
 * commands, painting and drops go through SendToOwner, which answers 0 when no CWnd is attached.
 * Keys, focus changes and drops first climb to the enclosing dialog with DialogOf, and without one
 * they do nothing. The focus is kept in that dialog's `focus` field, which Tab and SetFocus change
 * through MoveFocus.
 */
#include "platform/mfc/UserInput.h"

#include <algorithm>
#include <string>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/ShellApi.h"
#include "platform/mfc/Trace.h"
#include "platform/mfc/Window.h"

namespace mfc::input {

namespace {

LRESULT SendToOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return window != nullptr && window->Attached() != nullptr
               ? window->Attached()->SendMessage(message, wParam, lParam)
               : 0;
}

HWND DialogOf(HWND window) {
    while (window != nullptr && window->Kind() != WindowKind::Dialog) {
        window = window->Parent();
    }
    return window;
}

// The dialog's focus moves to `control`; the trace tells where, for a desktop's tests to read.
void MoveFocus(Window& dialog, HWND control) {
    if (dialog.focus != control) {
        dialog.focus = control;
        TRACE("Focus: %d\n", control != nullptr ? control->Id() : 0);
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Replaces the selection with `insert`, the caret after it.
void ReplaceSelection(HWND edit, std::string_view insert) {
    // The pieces are copied out before SetText replaces the string that `text` refers to. With
    // "12345", selection 1 to 3 and insert "9", the result is "1945" with the caret at 2.
    const std::string& text = edit->Text();
    const std::size_t start = edit->SelectionStart();
    std::string changed = text.substr(0, start);
    changed += insert;
    changed += text.substr(edit->SelectionEnd());
    if (changed == text) {
        edit->SetSelection(start + insert.size(), start + insert.size());
        return;  // the same text: no change, no notification
    }
    edit->SetText(std::move(changed), start + insert.size());
}

// Selected characters count as free, since the insert replaces them: limit 5, five characters and
// two selected leave room for 2. The comparison keeps the unsigned subtraction from wrapping when
// the text is already longer than the limit.
std::size_t Room(HWND edit) {
    const std::size_t kept = edit->Text().size() - (edit->SelectionEnd() - edit->SelectionStart());
    return edit->TextLimit() > kept ? edit->TextLimit() - kept : 0;
}

}  // namespace

std::size_t TypeText(HWND edit, std::string_view characters) {
    if (edit == nullptr || edit->Kind() != WindowKind::Edit) {
        return 0;
    }
    std::size_t taken = 0;
    for (char c : characters) {
        // Room is asked again for each character because the one before changed the text and the
        // selection. A refusal does not end the loop: "1a2" typed into an empty ES_NUMBER control
        // with room gives "12" and returns 2.
        if ((edit->HasStyle(ES_NUMBER) && !IsDigit(c)) || Room(edit) == 0) {
            continue;  // refused, as the system's edit control refuses it
        }
        ReplaceSelection(edit, std::string_view(&c, 1));
        ++taken;
    }
    return taken;
}

void Paste(HWND edit, std::string_view text) {
    if (edit == nullptr || edit->Kind() != WindowKind::Edit) {
        return;
    }
    ReplaceSelection(edit, text.substr(0, std::min(text.size(), Room(edit))));
}

void SelectAll(HWND edit) {
    if (edit != nullptr) {
        edit->SetSelection(0, edit->Text().size());
    }
}

void PressKey(HWND focus, Key key) {
    const HWND dialog = DialogOf(focus);
    if (dialog == nullptr) {
        return;
    }
    switch (key) {
        case Key::Enter:
            // A push button with the focus is the default button while it has it.
            if (focus->Kind() == WindowKind::Button && focus != dialog) {
                ClickButton(focus);
                return;
            }
            // Otherwise the first child button of the default type is clicked, and a dialog
            // without one still gets IDOK.
            for (const auto& child : dialog->Children()) {
                if (child->Kind() == WindowKind::Button &&
                    (child->Style() & 0x0F) == BS_DEFPUSHBUTTON) {
                    ClickButton(child.get());
                    return;
                }
            }
            SendToOwner(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        case Key::Escape:
            SendToOwner(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        case Key::Tab: {
            const auto stops = TabStops(*dialog);
            if (stops.empty()) {
                return;
            }
            // The search starts from the dialog's stored focus, not from the `focus` argument. A
            // focus that is unset or is no tab stop goes to the first stop, and so does the last
            // one, wrapping round.
            const auto it = std::find(stops.begin(), stops.end(), dialog->focus);
            MoveFocus(*dialog,
                      it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1));
            return;
        }
        case Key::Backspace:
        case Key::Delete:
            if (focus->Kind() == WindowKind::Edit) {
                const std::size_t caret = focus->SelectionStart();
                // With nothing selected, the character beside the caret is selected first, so that
                // both cases end in the same ReplaceSelection. Backspace at position 0 leaves the
                // selection empty and changes nothing.
                if (caret == focus->SelectionEnd()) {
                    if (key == Key::Backspace && caret > 0) {
                        focus->SetSelection(caret - 1, caret);
                    } else if (key == Key::Delete) {
                        focus->SetSelection(caret, caret + 1);
                    }
                }
                if (focus->SelectionStart() != focus->SelectionEnd()) {
                    ReplaceSelection(focus, "");
                }
            }
            return;
    }
}

void ClickButton(HWND button) {
    if (button == nullptr || button->Parent() == nullptr) {
        return;
    }
    // The parent's CWnd gets the message, with the button's id in the low word for the message map
    // and its handle in lParam.
    SendToOwner(button->Parent(), WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(button->Id()), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

void SetFocus(HWND control) {
    if (HWND dialog = DialogOf(control)) {
        MoveFocus(*dialog, control);
    }
}

void SystemCommand(HWND dialog, UINT command) {
    SendToOwner(dialog, WM_SYSCOMMAND, command, 0);
}

void Paint(HWND window) {
    SendToOwner(window, WM_PAINT, 0, 0);
}

HICON QueryDragIcon(HWND window) {
    return reinterpret_cast<HICON>(SendToOwner(window, WM_QUERYDRAGICON, 0, 0));
}

bool DropFiles(HWND window, std::vector<std::string> files) {
    const HWND dialog = DialogOf(window);
    // An empty list is refused as well, so a WM_DROPFILES handler reached from here has at least
    // one file to query.
    if (dialog == nullptr || !dialog->acceptsFiles || files.empty()) {
        return false;
    }
    // The drop lives until its handler returns, whether or not that calls DragFinish.
    HDROP__ drop{std::move(files)};
    SendToOwner(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
    return true;
}

void SetClientSize(HWND window, LONG width, LONG height) {
    if (window != nullptr) {
        window->clientWidth = width;
        window->clientHeight = height;
    }
}

}  // namespace mfc::input
