#pragma once
// The write-behind of a descriptor on a regular file: disk space reserved with fallocate.

#include <memory>

#include "platform/kernel/WriteBehind.h"

namespace kernel {

// For `fd`, from its file position on. Null where disk space cannot be reserved (a file
// system without fallocate): such a handle writes through at once.
std::shared_ptr<WriteBehind> WriteBehindForFile(int fd);

}  // namespace kernel
