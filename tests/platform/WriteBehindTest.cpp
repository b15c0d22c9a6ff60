// The write-behind's policy on a disk of a given room, where reserving means writing (as on a
// file system without allocation sizes): what it writes to reserve stays within a few times the
// document whatever the room, and a full disk fails the very write that does not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/kernel/WinError.h"
#include "platform/kernel/WriteBehind.h"

namespace {

// A file on a disk with `room` bytes: reserving writes zeros up to the end asked, as far as
// the room goes, and counts every byte so written.
class DiskOfRoom final : public kernel::WriteBehind::File {
public:
    DiskOfRoom(std::uint64_t room, std::uint64_t& zerosWritten)
        : m_room(room), m_zeros(zerosWritten) {}

    DWORD Reserve(std::uint64_t from, std::uint64_t end) override {
        const std::uint64_t fits = std::min(end, m_room);
        m_zeros += fits > from ? fits - from : 0;
        if (end > m_room) {
            return ERROR_DISK_FULL;  // and the zeros written are cut off again
        }
        m_end = std::max(m_end, end);
        return NO_ERROR;
    }
    DWORD WriteAt(std::uint64_t offset, const char*, std::size_t size) override {
        return offset + size <= m_end ? NO_ERROR : ERROR_DISK_FULL;
    }
    void GiveBack(std::uint64_t, std::uint64_t) override {}

private:
    std::uint64_t m_room;
    std::uint64_t m_end = 0;
    std::uint64_t& m_zeros;
};

TEST(WriteBehindTest, ADiskNearlyFullCostsWhatARoomyOneDoes) {
    constexpr std::uint64_t kDocument = 45000000;  // 45 MB, in fragments of 100 bytes
    const std::string fragment(100, 'x');
    for (const std::uint64_t room :
         {std::uint64_t{1} << 40, kDocument + (10 << 20), kDocument + 1000, kDocument}) {
        std::uint64_t zeros = 0;
        kernel::WriteBehind writes(std::make_unique<DiskOfRoom>(room, zeros), 0, 0, UINT64_MAX);
        for (std::uint64_t written = 0; written < kDocument; written += fragment.size()) {
            ASSERT_EQ(writes.Write(fragment.data(), fragment.size()), NO_ERROR) << room;
        }
        EXPECT_EQ(writes.Close(), NO_ERROR);
        EXPECT_LE(zeros, 4 * kDocument) << room;
    }
    // Beyond the room, the write that does not fit fails, and the ones before did not.
    std::uint64_t zeros = 0;
    kernel::WriteBehind writes(std::make_unique<DiskOfRoom>(1000, zeros), 0, 0, UINT64_MAX);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(writes.Write(fragment.data(), fragment.size()), NO_ERROR) << i;
    }
    EXPECT_EQ(writes.Write(fragment.data(), 1), ERROR_DISK_FULL);
}

}  // namespace
