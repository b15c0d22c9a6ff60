/*
 * Finds the handler for a message by walking the message maps from the object's own class to its
 * bases, then runs it through RunCommand.
 */
#include "platform/mfc/CCmdTarget.h"

#include "platform/mfc/CommandDispatch.h"

namespace mfc {

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam) {
    // The first match wins, so a derived class's entry hides its base's; an entry with message 0
    // ends each list.
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
            if (entry->message != message) {
                continue;
            }
            // Other messages match by number alone. The command id is compared as signed: 0xFFFF
            // counts as -1.
            if (message != WM_COMMAND || (entry->code == HIWORD(wParam) &&
                                          entry->id == static_cast<short>(LOWORD(wParam)))) {
                return entry;
            }
        }
    }
    return nullptr;
}

}  // namespace mfc

const mfc::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const mfc::MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const mfc::MessageMap map = {nullptr, entries};
    return &map;
}

const mfc::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

bool CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const mfc::MessageMapEntry* entry = mfc::FindMessageEntry(GetMessageMap(), message, wParam);
    if (entry == nullptr) {
        return false;
    }
    // Stays 0 if the handler is abandoned; the message still counts as handled.
    LRESULT value = 0;
    mfc::RunCommand([&] { value = entry->handler(this, wParam, lParam); });
    if (result != nullptr) {
        *result = value;
    }
    return true;
}
