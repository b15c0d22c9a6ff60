/*
 * Drives dialogs in tests through the window layer's simulated input. RunModal queues the test's
 * actions before it opens the dialog, since DoModal returns only when the dialog has ended. Within
 * those actions the field helpers look up a control by its id, focus it and select its text, so
 * that the next input replaces the old content.
 */
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/mfc/UserInput.h"

namespace testing_support {

INT_PTR RunModal(CDialog& dialog, std::function<void(mfc::Window& window)> whileOpen) {
    bool ran = false;
    desktop::Headless().QueueModalScript([&](mfc::Window& window) {
        ran = true;
        whileOpen(window);
    });
    const INT_PTR result = dialog.DoModal();
    // This failure is not fatal: the test is marked as failed, but the caller still gets DoModal's
    // result.
    if (!ran) {
        ADD_FAILURE() << "the dialog never ran its modal loop";
    }
    return result;
}

mfc::Window& Control(mfc::Window& dialog, int id) {
    mfc::Window* control = dialog.FindChild(id);
    if (control == nullptr) {
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return *control;
}

void TypeInto(mfc::Window& dialog, int id, const std::string& text) {
    mfc::Window& field = Control(dialog, id);
    mfc::input::SetFocus(&field);
    mfc::input::SelectAll(&field);
    mfc::input::TypeText(&field, text);
}

void PasteInto(mfc::Window& dialog, int id, const std::string& text) {
    mfc::Window& field = Control(dialog, id);
    mfc::input::SetFocus(&field);
    mfc::input::SelectAll(&field);
    mfc::input::Paste(&field, text);
}

void Clear(mfc::Window& dialog, int id) {
    mfc::Window& field = Control(dialog, id);
    mfc::input::SetFocus(&field);
    mfc::input::SelectAll(&field);
    mfc::input::PressKey(&field, mfc::input::Key::Backspace);
}

}  // namespace testing_support
