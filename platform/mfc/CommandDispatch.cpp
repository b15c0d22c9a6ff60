/*
 * Tells the user in an error box that memory ran out.
 */
#include "platform/mfc/CommandDispatch.h"

#include "platform/mfc/AfxMessageBox.h"

namespace mfc {

void ReportOutOfMemory() {
    AfxMessageBox("Out of memory: the command could not be completed.", MB_OK | MB_ICONHAND);
}

}  // namespace mfc
