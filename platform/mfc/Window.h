#pragma once
// The window object behind an HWND: a plain C++ tree of a dialog and its controls. A real
// desktop mirrors it; the headless desktop is just this tree.

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

class CWnd;

namespace mfc {

enum class WindowKind { Dialog, Edit, Button, Static };

struct MenuItem {
    UINT flags = MF_STRING;
    UINT command = 0;
    std::string text;
};

// What the window's painting drew, for the desktop to show (and the tests to read).
struct PaintOperation {
    enum Kind { EraseIconBackground, DrawIcon } kind = DrawIcon;
    HICON icon = nullptr;
    int x = 0;
    int y = 0;
};

class Window {
public:
    Window(WindowKind kind, int id, std::string text, DWORD style);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    WindowKind Kind() const { return m_kind; }
    int Id() const { return m_id; }
    DWORD Style() const { return m_style; }
    bool HasStyle(DWORD style) const { return (m_style & style) == style; }
    Window* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Window>>& Children() const { return m_children; }
    Window& AddChild(std::unique_ptr<Window> child);
    Window* FindChild(int id) const;

    // The CWnd object this window belongs to; a control may have none (buttons, labels).
    CWnd* Attached() const { return m_attached; }
    void Attach(CWnd* wnd) { m_attached = wnd; }

    const std::string& Text() const { return m_text; }
    // Sets the text as the program or the user changed it; an edit control tells its parent
    // with EN_CHANGE when the text really changed. The caret goes to `caret`, by default the
    // end of the text.
    void SetText(std::string text, std::size_t caret = std::string::npos);

    // Edit controls: the most characters the user may type or paste, and the selection.
    std::size_t TextLimit() const { return m_textLimit; }
    void SetTextLimit(std::size_t limit) { m_textLimit = limit; }
    std::size_t SelectionStart() const { return m_selectionStart; }
    std::size_t SelectionEnd() const { return m_selectionEnd; }
    void SetSelection(std::size_t start, std::size_t end);

    // Dialog and controls: the placement from the template, in dialog units, and the font size.
    RECT templateRect;
    int fontPointSize = 0;

    // Top-level state.
    Window* focus = nullptr;
    bool minimized = false;
    bool maximized = false;
    bool acceptsFiles = false;  // DragAcceptFiles: files dropped on it come as WM_DROPFILES
    LONG clientWidth = 0;
    LONG clientHeight = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::vector<MenuItem> systemMenu;
    std::vector<PaintOperation> paintOperations;
    // While above zero, the notifications of this dialog's controls reach no handler.
    int heldNotifications = 0;
    bool endRequested = false;
    INT_PTR modalResult = 0;

private:
    WindowKind m_kind;
    int m_id;
    std::string m_text;
    DWORD m_style;
    Window* m_parent = nullptr;
    std::vector<std::unique_ptr<Window>> m_children;
    CWnd* m_attached = nullptr;
    std::size_t m_textLimit = 30000;  // an edit control's default
    std::size_t m_selectionStart = 0;
    std::size_t m_selectionEnd = 0;
};

// The controls of a dialog in tab order that take the focus.
std::vector<Window*> TabStops(const Window& dialog);

}  // namespace mfc
