// ostrel-convert on the largest logs it accepts, sparse files of just under 4 GiB: each is read
// whole (4 GiB of memory for the run) and converted to its end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ConvertProcess.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/TestFiles.h"

using testing_support::ExpectedDocument;
using testing_support::ExpectedPosition;
using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

constexpr std::uintmax_t kLargest = 0xFFFFFFFF;

// On tmpfs a hole reads from the zero page; on a disk the kernel fills 4 GiB of page cache
// with zeros first, ten times slower.
std::filesystem::path SparseFolder() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? "/dev/shm"
               : std::filesystem::temp_directory_path();
}

// A log of `size` bytes: `head`, then zeros (holes that take no disk), then `tail` at its end.
void WriteSparseLog(const std::string& path, std::uintmax_t size, const std::string& head,
                    const std::string& tail) {
    WriteBytes(path, head);
    std::filesystem::resize_file(path, size);
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(size - tail.size()));
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    ASSERT_TRUE(out.good());
}

TEST(LargeLogTest, LargestLogsConvertToTheirEnd) {
    TempDir dir(SparseFolder());
    // Zeros and no line end at all: one line of 4 GiB, which the scan once never finished.
    WriteSparseLog(dir.File("zeros.log"), kLargest, "", "");
    const Outcome zeros = RunConvert(dir, {"zeros.log"});
    EXPECT_EQ(zeros.exitCode, 0);
    EXPECT_EQ(ReadBytes(dir.File("zeros.log.kml")), ExpectedDocument("zeros.log", {}));
    std::filesystem::remove(dir.File("zeros.log"));

    // A position on the first line and one on the last, which has no line end.
    const std::string first = "$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    const std::string last = "\n$GPGGA,2,130.600,S,145.600,W,1,08,0.9,12.5,M,46.9,M,,*47";
    WriteSparseLog(dir.File("ends.log"), kLargest, first, last);
    const Outcome ends = RunConvert(dir, {"ends.log"});
    EXPECT_EQ(ends.exitCode, 0);
    EXPECT_EQ(ends.err, "");
    EXPECT_EQ(ReadBytes(dir.File("ends.log.kml")),
              ExpectedDocument("ends.log", {{"1.75500000000", "1.50833333333", "545.4"},
                                            {"-1.76000000000", "-1.51000000000", "12.5"}}));
}

}  // namespace
