#pragma once

#include <cstddef>
#include <memory>

// The class library's out-of-memory exception. Thrown by value; the program never throws one of
// its own.
class CMemoryException {};

namespace mfc {
// The class library's array allocation: a buffer of `size` bytes, or CMemoryException.
std::unique_ptr<char[]> AllocateBuffer(std::size_t size);
}  // namespace mfc
