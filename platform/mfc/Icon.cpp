/*
 * Hands out icon handles by resource id, as addresses of map entries that stay put while the map
 * grows.
 */
#include "platform/mfc/Icon.h"

#include <map>

namespace mfc {

namespace {
std::map<UINT, Icon>& Icons() {
    static std::map<UINT, Icon> icons;
    return icons;
}
}  // namespace

void RegisterIconResource(UINT resourceId, const unsigned char* data, std::size_t size) {
    Icon& icon = Icons()[resourceId];
    icon.resourceId = resourceId;
    icon.data = data;
    icon.size = size;
}

HICON SharedIcon(UINT resourceId) {
    // An unknown id gets an entry without data, which a later registration fills in for handles
    // already given out.
    Icon& icon = Icons()[resourceId];
    icon.resourceId = resourceId;
    return &icon;
}

}  // namespace mfc
