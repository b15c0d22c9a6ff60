// The Convert command of the dialog on logs of more than a gigabyte, whose buffer the 32-bit
// program can hold only with the large address space of a 64-bit Windows: a log of 1.5 GB
// converts to its end on both machines; one of 3 GB does on x86-64, and in the 32-bit program
// it shows the class library's out-of-memory box alone, with no "All done!", and leaves the
// KML file as it was. The logs are sparse, on Linux's /dev/shm where Wine runs on Linux.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Conversion.h"
#include "tests/support/ExpectedKml.h"
#include "tests/support/TestFiles.h"

using testing_support::ConvertCommand;
using testing_support::ExpectedDocument;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const std::string kFirst = "$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kLast = "\n$GPGGA,2,130.600,S,145.600,W,1,08,0.9,12.5,M,46.9,M,,*47";
const std::vector<testing_support::ExpectedPosition> kPositions = {
    {"1.75500000000", "1.50833333333", "545.4"}, {"-1.76000000000", "-1.51000000000", "12.5"}};

std::filesystem::path SparseFolder() {
    std::error_code error;
    return std::filesystem::is_directory("Z:\\dev\\shm", error)
               ? "Z:\\dev\\shm"
               : std::filesystem::temp_directory_path();
}

// A log of `size` bytes: a position, zeros that take no disk, and a position at its end.
void WriteSparseLog(const std::string& path, std::uintmax_t size) {
    WriteBytes(path, kFirst);
    std::filesystem::resize_file(path, size);
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(size - kLast.size()));
    out.write(kLast.data(), static_cast<std::streamsize>(kLast.size()));
    ASSERT_TRUE(out.good());
}

TEST(AddressSpaceTest, LogsOfGigabytesConvertWhereTheAddressSpaceHoldsThem) {
    const TempDir dir(SparseFolder());
    const std::string log = dir.File("big.log");
    const std::string kml = dir.File("big.log.kml");
    constexpr std::uintmax_t kGiB = std::uintmax_t{1} << 30;
    constexpr bool k32Bit = sizeof(void*) == 4;
    for (const std::uintmax_t size : {kGiB * 3 / 2, kGiB * 3}) {
        WriteSparseLog(log, size);
        const bool fits = !k32Bit || size < 2 * kGiB;
        const std::string before = std::filesystem::exists(kml) ? ReadBytes(kml) : "";
        const std::vector<std::string> boxes = ConvertCommand(log, kml);
        if (fits) {
            EXPECT_EQ(boxes, std::vector<std::string>{"All done!"}) << size;
            EXPECT_EQ(ReadBytes(kml), ExpectedDocument(log, kPositions)) << size;
        } else {
            EXPECT_EQ(
                boxes,
                std::vector<std::string>{"Out of memory: the command could not be completed."})
                << size;
            EXPECT_EQ(ReadBytes(kml), before) << size;
        }
        std::filesystem::remove(log);
    }
}

}  // namespace
