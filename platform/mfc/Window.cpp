/*
 * Keeps the window tree and the rules of its state: a parent owns its children, and a selection's
 * start never passes its end, nor its end the text. A changed text travels from SetText to the
 * desktop first and then, for an edit control, as EN_CHANGE to the parent's CWnd.
 */
#include "platform/mfc/Window.h"

#include <algorithm>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/Desktop.h"

namespace mfc {

Window::Window(WindowKind kind, int id, std::string text, DWORD style)
    : m_kind(kind), m_id(id), m_text(std::move(text)), m_style(style) {
    m_selectionStart = m_selectionEnd = m_text.size();
}

Window::~Window() {
    // The CWnd may outlive its window, so its handle is cleared rather than left dangling.
    if (m_attached != nullptr) {
        m_attached->m_hWnd = nullptr;
    }
}

Window& Window::AddChild(std::unique_ptr<Window> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

Window* Window::FindChild(int id) const {
    // Direct children, first match: of labels sharing one id, the first added is found.
    for (const auto& child : m_children) {
        if (child->m_id == id) {
            return child.get();
        }
    }
    return nullptr;
}

void Window::SetText(std::string text, std::size_t caret) {
    if (text == m_text) {
        return;
    }
    m_text = std::move(text);
    m_selectionStart = m_selectionEnd = std::min(caret, m_text.size());
    // Text and caret are final before anyone is told, as a handler may read or change them.
    desktop::Current().TextChanged(*this);
    if (m_kind == WindowKind::Edit && m_parent != nullptr && m_parent->heldNotifications == 0 &&
        m_parent->Attached() != nullptr) {
        m_parent->Attached()->SendMessage(WM_COMMAND,
                                          MAKEWPARAM(static_cast<WORD>(m_id), EN_CHANGE),
                                          reinterpret_cast<LPARAM>(this));
    }
}

void Window::SetSelection(std::size_t start, std::size_t end) {
    // Start is cut first and end raised to it: (5, 2) on four characters becomes (4, 4).
    m_selectionStart = std::min(start, m_text.size());
    m_selectionEnd = std::min(std::max(end, m_selectionStart), m_text.size());
}

std::vector<Window*> TabStops(const Window& dialog) {
    std::vector<Window*> stops;
    for (const auto& child : dialog.Children()) {
        if (child->HasStyle(WS_TABSTOP) && child->HasStyle(WS_VISIBLE)) {
            stops.push_back(child.get());
        }
    }
    return stops;
}

}  // namespace mfc
