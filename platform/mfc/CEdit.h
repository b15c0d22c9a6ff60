#pragma once

#include "platform/mfc/CWnd.h"

// An edit control; attached to its window by the dialog's data exchange.
class CEdit : public CWnd {};
