#pragma once
// Icon resources behind HICON: one shared object per resource id, alive for the whole program.

#include <cstddef>

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

namespace mfc {

struct Icon {
    UINT resourceId = 0;
    // The icon file's bytes (several images of several sizes), or none when the resources
    // hold no such icon.
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

void RegisterIconResource(UINT resourceId, const unsigned char* data, std::size_t size);
HICON SharedIcon(UINT resourceId);

}  // namespace mfc
