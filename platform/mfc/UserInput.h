#pragma once
// What the user does, as calls into the window layer. A desktop turns its toolkit's events
// into these; the tests make the same calls.

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

namespace mfc::input {

enum class Key { Enter, Escape, Tab, Backspace, Delete };

// Types the characters into an edit control, one keystroke each: ES_NUMBER refuses anything
// but a digit, and nothing goes past the text limit. Returns how many were taken.
std::size_t TypeText(HWND edit, std::string_view characters);
// Pastes the text over the selection, cut to the room the text limit leaves; ES_NUMBER does
// not filter what is pasted.
void Paste(HWND edit, std::string_view text);
void SelectAll(HWND edit);

// A key pressed while `focus` (a control of a dialog, or the dialog) has the focus: Enter
// presses the default button, Escape presses Cancel, Tab moves the focus, Backspace and
// Delete erase the selection or the character before or after the caret.
void PressKey(HWND focus, Key key);

void ClickButton(HWND button);
void SetFocus(HWND control);
// A command of the system menu, or the close box (SC_CLOSE).
void SystemCommand(HWND dialog, UINT command);

// The desktop's requests: paint the window, the cursor for dragging it minimised, the size
// of its client area.
void Paint(HWND window);
HICON QueryDragIcon(HWND window);
void SetClientSize(HWND window, LONG width, LONG height);
// Files dropped on the window: WM_DROPFILES when it takes them. False when it does not.
bool DropFiles(HWND window, std::vector<std::string> files);

}  // namespace mfc::input
