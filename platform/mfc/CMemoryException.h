#pragma once

#include <cstddef>
#include <memory>

// The class library's out-of-memory exception. Thrown by value; the program never throws one of
// its own.
class CMemoryException {};

namespace mfc {

// The class library's own text for an out-of-memory exception.
inline constexpr const char* kOutOfMemoryText =
    "Out of memory: the command could not be completed.";

struct BufferRelease {
    void operator()(char* buffer) const;
};
using Buffer = std::unique_ptr<char[], BufferRelease>;

// The class library's array allocation: a buffer of `size` bytes, or CMemoryException.
Buffer AllocateBuffer(std::size_t size);

}  // namespace mfc
