/*
 * Ties the desktop's busy state to the lifetime of an object.
 */
#include "platform/mfc/CWaitCursor.h"

#include "platform/mfc/Desktop.h"

CWaitCursor::CWaitCursor() {
    desktop::Current().SetBusy(true);
}

CWaitCursor::~CWaitCursor() {
    desktop::Current().SetBusy(false);
}
