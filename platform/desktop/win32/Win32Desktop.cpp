/*
 * Joins the window layer to the system's dialog manager in both directions. RunModal keeps a
 * ModalDialog on its stack, enters it in a map under the layer's window and blocks while the
 * system shows the dialog; calls that report a change in the layer find it there and push texts,
 * icons and state to the screen. What the user does comes back through the DialogEvents methods,
 * which turn control ids into layer windows and pass the action on as the layer's input. The
 * system's window is known only from Created on, so earlier updates are dropped and Created shows
 * all that the layer holds by then.
 */
#include "platform/desktop/win32/Win32Desktop.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/win32/User32.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Icon.h"
#include "platform/mfc/UserInput.h"
#include "platform/mfc/Window.h"

namespace desktop::win32 {

// One dialog of the layer while the dialog manager shows it.
class ModalDialog : public DialogEvents {
public:
    explicit ModalDialog(HWND dialog) : m_dialog(dialog) {}

    void* Native() const { return m_native; }

    void ShowLayerText(HWND window) {
        if (m_native == nullptr) {
            return;
        }
        if (window == m_dialog) {
            // The dialog's own text is its title.
            SetTitle(m_native, m_dialog->Text());
        } else if (window->Id() != -1) {
            SetControlText(m_native, window->Id(), window->Text(), window->SelectionStart(),
                           window->SelectionEnd());
        }
    }

    void ShowLayerState() {
        if (m_native == nullptr) {
            return;
        }
        // Icons cross to the system side as resource numbers, with 0 for none, which SetIcons
        // skips.
        const auto resource = [](HICON icon) { return icon != nullptr ? icon->resourceId : 0u; };
        SetIcons(m_native, resource(m_dialog->bigIcon), resource(m_dialog->smallIcon));
        ShowState(m_native, m_dialog->minimized, m_dialog->maximized);
        AcceptFiles(m_native, m_dialog->acceptsFiles);
    }

    void End() {
        // With no window yet there is nothing to end; Created checks endRequested and makes up for
        // it.
        if (m_native != nullptr) {
            EndDialog(m_native, m_dialog->modalResult);
        }
    }

    // DialogEvents: what the user did, as the layer's user input.
    void Created(NativeWindow native) override {
        m_native = native;
        // The system menu starts with the system's own entries; the layer's additions follow.
        const std::size_t standard = mfc::StandardSystemMenu().size();
        // Starting at 0 would add the system's own entries a second time.
        for (std::size_t i = standard; i < m_dialog->systemMenu.size(); ++i) {
            const mfc::MenuItem& item = m_dialog->systemMenu[i];
            AppendSystemMenu(native, (item.flags & MF_SEPARATOR) != 0, item.command, item.text);
        }
        for (const auto& child : m_dialog->Children()) {
            if (child->Kind() == mfc::WindowKind::Edit) {
                LimitText(native, child->Id(), child->TextLimit());
            }
            ShowLayerText(child.get());
        }
        ShowLayerText(m_dialog);
        ShowLayerState();
        if (m_dialog->focus != nullptr) {
            FocusControl(native, m_dialog->focus->Id());
        }
        // Carries out an end that was requested before the window existed, when End could do
        // nothing. Without this the dialog would stay open.
        if (m_dialog->endRequested) {
            End();
        }
    }

    void Command(int id) override {
        // An id with a control behind it is a click on that control. Without one, IDCANCEL and
        // IDOK stand for the keys Escape and Enter and reach the layer as such; another unknown id
        // is dropped.
        if (const HWND button = m_dialog->FindChild(id)) {
            mfc::input::ClickButton(button);
        } else if (id == IDCANCEL) {
            mfc::input::PressKey(m_dialog, mfc::input::Key::Escape);
        } else if (id == IDOK) {
            mfc::input::PressKey(m_dialog, mfc::input::Key::Enter);
        }
    }

    void EditChanged(int id, const std::string& text, std::size_t caret) override {
        if (const HWND edit = m_dialog->FindChild(id)) {
            // If the layer announces this text in turn, SetControlText finds it already in the
            // control and leaves the caret alone.
            edit->SetText(text, caret);
        }
    }

    void FocusMoved(int id) override {
        if (const HWND control = m_dialog->FindChild(id)) {
            mfc::input::SetFocus(control);
        }
    }

    bool SystemCommand(unsigned command) override {
        // The layer takes the program's own commands, closing and the window's state; moving,
        // sizing and the menu's keyboard stay with the system.
        switch (command & 0xFFF0) {
            // The system uses the low four bits for itself, so they are masked for the comparison:
            // 0xF012, a drag by the title bar, becomes 0xF010 (SC_MOVE), matches no case and,
            // being at least 0xF000, is left to the system. A command of the program such as
            // 0x0010 lies below that and goes to the layer.
            case SC_CLOSE:
            case SC_MINIMIZE:
            case SC_MAXIMIZE:
            case SC_RESTORE:
                break;
            default:
                if (command >= 0xF000) {
                    return false;
                }
        }
        mfc::input::SystemCommand(m_dialog, command);
        return true;
    }

    void FilesDropped(std::vector<std::string> files) override {
        mfc::input::DropFiles(m_dialog, std::move(files));
    }

    unsigned DragIconResource() override {
        const HICON icon = mfc::input::QueryDragIcon(m_dialog);
        return icon != nullptr ? icon->resourceId : 0;
    }

private:
    // Not owned; the caller of RunModal keeps the dialog alive while it is shown.
    HWND m_dialog;
    NativeWindow m_native = nullptr;
};

void* Win32Desktop::NativeOwner(HWND owner) const {
    // Controls are not in the map, so the walk climbs from the given window through its parents to
    // the nearest dialog on screen.
    while (owner != nullptr) {
        if (const auto it = m_dialogs.find(owner); it != m_dialogs.end()) {
            return it->second->Native();
        }
        owner = owner->Parent();
    }
    return ActiveWindow();
}

int Win32Desktop::ShowMessageBox(const MessageBoxRequest& request) {
    return win32::ShowMessageBox(NativeOwner(request.owner), request.text, request.caption,
                                 request.type);
}

std::optional<std::string> Win32Desktop::ChooseFile(const FileDialogRequest& request) {
    std::string filter;
    for (const FileFilter& f : request.filters) {
        // The NULs are added as single characters and so stay in the string: "Text" with "*.txt"
        // gives 4 + 1 + 5 + 1 = 11 bytes. OpenFileName adds the NUL that closes the list.
        filter += f.name + '\0' + f.pattern + '\0';
    }
    constexpr unsigned kPathMustExist = 0x0800;    // OFN_PATHMUSTEXIST
    constexpr unsigned kFileMustExist = 0x1000;    // OFN_FILEMUSTEXIST
    constexpr unsigned kOverwritePrompt = 0x0002;  // OFN_OVERWRITEPROMPT
    const unsigned flags = (request.pathMustExist ? kPathMustExist : 0u) |
                           (request.fileMustExist ? kFileMustExist : 0u) |
                           (request.overwritePrompt ? kOverwritePrompt : 0u);
    // The request counts its filters from 0 and the system from 1, so the first filter goes over
    // as 1.
    return OpenFileName(NativeOwner(request.owner), filter,
                        static_cast<unsigned>(request.selectedFilter) + 1, flags, request.save);
}

void Win32Desktop::RunModal(mfc::Window& dialog, HWND owner) {
    ModalDialog shown(&dialog);
    // Looked up before the dialog enters the map, so that the dialog cannot be found as its own
    // owner.
    void* nativeOwner = NativeOwner(owner);
    // Must be in place before RunDialog, which returns only after the dialog has ended: the
    // updates and the EndModal that come meanwhile find the dialog through this entry.
    m_dialogs[&dialog] = &shown;
    RunDialog(static_cast<unsigned>(dialog.Id()), nativeOwner, shown);
    // The entry points into this stack frame and must not outlive it.
    m_dialogs.erase(&dialog);
}

void Win32Desktop::EndModal(mfc::Window& dialog) {
    if (const auto it = m_dialogs.find(&dialog); it != m_dialogs.end()) {
        // The system closes the dialog after the current message has been handled; only then does
        // RunDialog return and RunModal remove the entry.
        it->second->End();
    }
}

void Win32Desktop::TextChanged(mfc::Window& window) {
    // A control's text is shown by the dialog it sits in, a title by the dialog itself.
    const HWND dialog = window.Kind() == mfc::WindowKind::Dialog ? &window : window.Parent();
    if (const auto it = m_dialogs.find(dialog); it != m_dialogs.end()) {
        it->second->ShowLayerText(&window);
    }
}

void Win32Desktop::WindowStateChanged(mfc::Window& window) {
    if (const auto it = m_dialogs.find(&window); it != m_dialogs.end()) {
        it->second->ShowLayerState();
    }
}

void Win32Desktop::SetBusy(bool busy) {
    if (busy) {
        ++m_busy;
    } else if (m_busy > 0) {
        --m_busy;
    }
    // The count lets busy commands nest: true, true, false leaves 1 and the wait cursor, and the
    // next false brings the arrow back. A surplus false at 0 is ignored.
    ShowWaitCursor(m_busy > 0);
}

void Win32Desktop::InitCommonControls() {
    win32::InitCommonControls();
}

int Win32Desktop::SystemMetric(int index) {
    return win32::SystemMetric(index);
}

void Win32Desktop::DebugOutput(const char* text) {
    win32::DebugOutput(text);
}

}  // namespace desktop::win32

namespace desktop {
Desktop& Current() {
    // Made on the first call and then shared by all callers, since the map and the busy count must
    // be the same for each of them.
    static win32::Win32Desktop desktop;
    return desktop;
}
}  // namespace desktop
