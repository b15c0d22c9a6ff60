#pragma once

#include "platform/mfc/CMemoryException.h"

namespace mfc {

// The class library's box for an out-of-memory exception (kOutOfMemoryText).
void ReportOutOfMemory();

// Runs one command as the class library's message dispatch does: an out-of-memory exception
// that leaves it is shown and the command is abandoned. Returns false when it was abandoned.
template <typename Command>
bool RunCommand(Command&& command) {
    try {
        command();
        return true;
    } catch (const CMemoryException&) {
        ReportOutOfMemory();
        return false;
    }
}

}  // namespace mfc
