/*
 * Keeps the registered dialog templates by id and builds window trees from them. A template has to
 * be registered before FindDialogTemplate can return it; CreateDialogWindow then sizes the dialog,
 * gives it a system menu if its style asks for one, and adds the controls in template order. The
 * caller owns the finished tree.
 */
#include "platform/mfc/DialogTemplate.h"

#include <map>

#include "platform/mfc/Icon.h"

namespace mfc {

namespace {

std::map<UINT, DialogTemplate>& Templates() {
    // Made on first use, so that start-up code in another source file can register templates
    // whatever the order of initialization.
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

}  // namespace

std::vector<MenuItem> StandardSystemMenu() {
    return {{MF_STRING, SC_RESTORE, "&Restore"},    {MF_STRING, SC_MOVE, "&Move"},
            {MF_STRING, SC_SIZE, "&Size"},          {MF_STRING, SC_MINIMIZE, "Mi&nimize"},
            {MF_STRING, SC_MAXIMIZE, "Ma&ximize"},  {MF_SEPARATOR, 0, ""},
            {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"}};
}

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
    const UINT id = dialogTemplate.id;
    // A second template with the same id replaces the first in place, so pointers handed out
    // earlier stay valid but show the new content.
    Templates()[id] = std::move(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    const auto it = Templates().find(id);
    return it != Templates().end() ? &it->second : nullptr;
}

const std::map<UINT, DialogTemplate>& DialogTemplates() {
    return Templates();
}

std::unique_ptr<Window> CreateDialogWindow(const DialogTemplate& t) {
    auto dialog =
        std::make_unique<Window>(WindowKind::Dialog, static_cast<int>(t.id), t.caption, t.style);
    dialog->templateRect = t.rect;
    dialog->fontPointSize = t.fontPointSize;
    // A template of 200 by 100 units gives (1200 + 2) / 4 = 300 by (1300 + 4) / 8 = 163 pixels.
    dialog->clientWidth = DialogUnitsToPixelsX(t.rect.right - t.rect.left);
    dialog->clientHeight = DialogUnitsToPixelsY(t.rect.bottom - t.rect.top);
    if (dialog->HasStyle(WS_SYSMENU)) {
        dialog->systemMenu = StandardSystemMenu();
    }
    for (const ControlTemplate& c : t.controls) {
        auto child = std::make_unique<Window>(c.kind, c.id, c.text, c.style);
        child->templateRect = c.rect;
        if (c.iconResource != 0) {
            child->bigIcon = SharedIcon(c.iconResource);
        }
        dialog->AddChild(std::move(child));
    }
    return dialog;
}

}  // namespace mfc
