// The KMZ's limits: a document of 4 GiB or more is refused before a byte of it is deflated,
// since a plain ZIP entry cannot hold it, and the archive says why.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <string_view>

#include "convert/encode/ZipArchive.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/WinError.h"

namespace {

TEST(KmzArchiveTest, ADocumentOf4GiBIsRefused) {
    const HANDLE out = CreateFileA("/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    // Address space only: the archive must refuse the bytes without reading them.
    constexpr std::size_t kSize = std::size_t{1} << 32;
    void* const pages =
        mmap(nullptr, kSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    {
        convert::ZipArchive archive(out, 1, "doc.kml");
        EXPECT_TRUE(archive.Write("<?xml version=\"1.0\"?>\r\n"));
        EXPECT_FALSE(archive.Write(std::string_view(static_cast<const char*>(pages), kSize - 23)));
        EXPECT_EQ(GetLastError(), ERROR_FILE_OVER_4_GB);
        EXPECT_TRUE(archive.Write("<kml/>\r\n")) << "a smaller write still fits";
    }
    munmap(pages, kSize);
    CloseHandle(out);
}

}  // namespace
