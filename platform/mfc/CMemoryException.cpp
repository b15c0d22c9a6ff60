#include "platform/mfc/CMemoryException.h"

#include <new>

namespace mfc {

std::unique_ptr<char[]> AllocateBuffer(std::size_t size) {
    char* buffer = new (std::nothrow) char[size];
    if (buffer == nullptr) {
        throw CMemoryException{};
    }
    return std::unique_ptr<char[]>(buffer);
}

}  // namespace mfc
