#pragma once
// The write-behind of a descriptor: on a regular file with disk space reserved with fallocate,
// on a pipe or terminal as it comes.

#include <memory>

#include "platform/kernel/WriteBehind.h"

namespace kernel {

// For `fd`, from its file position on. Null where disk space cannot be reserved (a file
// system without fallocate): such a handle writes through at once.
std::shared_ptr<WriteBehind> WriteBehindForFile(int fd);

// For a pipe or a terminal, which has no space to reserve: its bytes go out in blocks, and a
// write that fails (the reader gone) fails the WriteFile, or the close, that sends them.
std::shared_ptr<WriteBehind> WriteBehindForStream(int fd);

}  // namespace kernel
