#pragma once
// Opens dialogs on the headless desktop and acts in them the way a user does, through the
// window layer's input calls.

#include <functional>
#include <string>

#include "platform/desktop/headless/HeadlessDesktop.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/Window.h"

namespace testing_support {

// Runs the dialog modally; `whileOpen` acts in it. Returns what DoModal returned.
INT_PTR RunModal(CDialog& dialog, std::function<void(mfc::Window& window)> whileOpen);

mfc::Window& Control(mfc::Window& dialog, int id);

// Replaces a field's text the way a user does: select all, then type or paste.
void TypeInto(mfc::Window& dialog, int id, const std::string& text);
void PasteInto(mfc::Window& dialog, int id, const std::string& text);
void Clear(mfc::Window& dialog, int id);

}  // namespace testing_support
