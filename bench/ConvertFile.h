#pragma once

#include "convert/DocumentChoice.h"
#include "convert/read/Recognition.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/WinTypes.h"

// Converts `log` into `kml` as the dialog does with its default view and sentence choice, into
// the document `document` names (the dialog's own by default). NO_ERROR when the whole
// document was written and closed; otherwise the code of the first failure. `counts` tells
// what the run found.
DWORD ConvertFile(const char* log, const char* kml, convert::RunCounts& counts,
                  const convert::DocumentChoice& document = {});
