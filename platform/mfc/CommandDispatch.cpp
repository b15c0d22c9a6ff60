/*
 * Shows the fixed out-of-memory text in a box with the stop icon.
 */
#include "platform/mfc/CommandDispatch.h"

#include "platform/mfc/AfxMessageBox.h"

namespace mfc {

void ReportOutOfMemory() {
    AfxMessageBox(kOutOfMemoryText, MB_OK | MB_ICONHAND);
}

}  // namespace mfc
