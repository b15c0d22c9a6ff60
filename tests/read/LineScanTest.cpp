// The line-end scan at the top of the 32-bit range, on a mapping of 4 GiB that costs only the
// pages that are written: every other page reads as zeros and is never backed by memory.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <string>

#include "convert/read/LineScan.h"

namespace {

constexpr std::size_t kFourGiB = std::size_t{1} << 32;
// A page more, which reads as zeros: the padding of a log of 0xFFFFFFFF bytes.
constexpr std::size_t kMappingSize = kFourGiB + 4096;

class LargeMapping {
public:
    LargeMapping() {
        void* p = mmap(nullptr, kMappingSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        m_bytes = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        if (m_bytes != nullptr) {
            // Huge zero pages: a few thousand faults instead of a million.
            madvise(m_bytes, kMappingSize, MADV_HUGEPAGE);
        }
    }
    ~LargeMapping() {
        if (m_bytes != nullptr) {
            munmap(m_bytes, kMappingSize);
        }
    }
    LargeMapping(const LargeMapping&) = delete;
    LargeMapping& operator=(const LargeMapping&) = delete;

    char* Bytes() const { return m_bytes; }

private:
    char* m_bytes = nullptr;
};

TEST(LineScanTest, FindsTheFirstLineEndOfEitherKind) {
    const struct {
        std::string data;
        DWORD expected;
    } cases[] = {
        {"", 0},
        {"\n", 1},
        {"abc", 3},
        {"abc\r\n", 4},
        {"abc\ndef", 4},
        {std::string(15, 'x') + "\n", 16},
        {std::string(16, 'x') + "\r", 17},
        {std::string(40, 'x'), 40},
        {std::string(33, 'x') + "\n" + std::string(40, 'y'), 34},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::LineLength(c.data.data(), static_cast<DWORD>(c.data.size())), c.expected)
            << c.data;
    }
}

// Every remainder of 0xFFFFFFF0 and above once wrapped the sixteen-byte step and scanned for
// ever. Each is scanned whole, with no line end and with one as its very last byte.
TEST(LineScanTest, RemaindersAtTheTopOfTheRangeEnd) {
    const LargeMapping mapping;
    if (mapping.Bytes() == nullptr) {
        GTEST_SKIP() << "no 4 GiB of address space for the mapping";
    }
    const char* start = mapping.Bytes();
    for (const DWORD remaining : {0xFFFFFFE0u, 0xFFFFFFF0u, 0xFFFFFFF7u, 0xFFFFFFFFu}) {
        EXPECT_EQ(convert::LineLength(start, remaining), remaining) << std::hex << remaining;
        EXPECT_EQ(convert::LineCursor(start, remaining).NextLength(0), remaining)
            << std::hex << remaining;
    }
    mapping.Bytes()[0xFFFFFFFEu] = '\n';
    EXPECT_EQ(convert::LineLength(start, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(convert::LineCursor(start, 0xFFFFFFFFu).NextLength(0), 0xFFFFFFFFu);
    // The line end one byte beyond the data is not read.
    EXPECT_EQ(convert::LineLength(start, 0xFFFFFFFEu), 0xFFFFFFFEu);
    mapping.Bytes()[0xFFFFFFF5u] = '\r';
    EXPECT_EQ(convert::LineLength(start, 0xFFFFFFFFu), 0xFFFFFFF6u);
    convert::LineCursor cursor(start, 0xFFFFFFFFu);
    EXPECT_EQ(cursor.NextLength(0), 0xFFFFFFF6u);
    EXPECT_EQ(cursor.NextLength(0xFFFFFFF6u), 9u);
}

}  // namespace
