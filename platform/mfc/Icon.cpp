#include "platform/mfc/Icon.h"

#include <map>
#include <mutex>

namespace mfc {

HICON SharedIcon(UINT resourceId) {
    static std::mutex mutex;
    static std::map<UINT, Icon> icons;
    std::lock_guard lock(mutex);
    auto& icon = icons[resourceId];
    icon.resourceId = resourceId;
    return &icon;
}

}  // namespace mfc
