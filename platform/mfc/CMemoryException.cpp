#include "platform/mfc/CMemoryException.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mfc {

namespace {

#if defined(__linux__)
// A log's buffer is filled once, page by page. On huge pages a 100 MB log takes fifty page
// faults instead of twenty-five thousand, and a log near 4 GiB seconds instead of tens of them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

char* AllocateOnHugePages(std::size_t size) {
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    if (rounded < size) {
        return nullptr;
    }
    char* buffer = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
    if (buffer != nullptr) {
        madvise(buffer, rounded, MADV_HUGEPAGE);  // a hint: without it the buffer works as well
    }
    return buffer;
}
#endif

}  // namespace

void BufferRelease::operator()(char* buffer) const {
    std::free(buffer);
}

Buffer AllocateBuffer(std::size_t size) {
    char* buffer = nullptr;
#if defined(__linux__)
    if (size >= 2 * kHugePage) {
        buffer = AllocateOnHugePages(size);
    } else
#endif
    {
        buffer = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    }
    if (buffer == nullptr) {
        throw CMemoryException{};
    }
    return Buffer(buffer);
}

}  // namespace mfc
