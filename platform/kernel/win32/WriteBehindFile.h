#pragma once
// The write-behind of a handle on a disk file: disk space reserved by the file system's
// allocation size where it has one, and otherwise by writing the reserved bytes as zeros
// ahead of the data, which the close cuts away again.

#include <memory>

#include "platform/kernel/WriteBehind.h"

namespace kernel {

// For `file`, which is empty and at its start; null where it cannot be written behind.
std::shared_ptr<WriteBehind> WriteBehindForFile(void* file);

}  // namespace kernel
