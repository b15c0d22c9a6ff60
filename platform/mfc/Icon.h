#pragma once
// Icon resources behind HICON: one shared object per resource id, alive for the whole program.

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

namespace mfc {

struct Icon {
    UINT resourceId = 0;
};

HICON SharedIcon(UINT resourceId);

}  // namespace mfc
