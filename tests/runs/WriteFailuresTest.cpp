// ostrel-convert when the document cannot be stored whole: a full disk, a file-size limit, a
// full device, a pipe without reader. Each fails at the first fragment that cannot be stored,
// with one message, exit status 1 and no "All done!". A KML file that is replaced stays as it
// was; one written in place (a file with a second hard link) holds exactly the fragments
// accepted before the failure.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/TestFiles.h"

using testing_support::Outcome;
using testing_support::ReadBytes;
using testing_support::RunConvert;
using testing_support::Streams;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The message names the KML file, not the log.
std::string DiskFull(const std::string& kml) {
    return "ostrel-convert: " + kml + ": There is not enough space on the disk.\n";
}
constexpr std::size_t kPage = 4096;

// A log whose document is about 4 MB: far past the first reservation chunks.
std::string LongLog() {
    std::string log;
    for (int i = 0; log.size() < 5'000'000; ++i) {
        const std::string minutes = std::to_string(10000 + i % 90000);
        log += "$GPGGA,1,48" + minutes.substr(0, 2) + "." + minutes.substr(2) + ",N,011" +
               minutes.substr(0, 2) + "." + minutes.substr(2) + ",E,1,08,0.9,545.4,M,,M,,*47\n";
    }
    return log;
}

// A folder with the long log as a.log, and its document as written when nothing fails.
struct Fixture {
    Fixture() {
        WriteBytes(dir.File("a.log"), LongLog());
        EXPECT_EQ(RunConvert(dir, {"-o", "complete.kml", "a.log"}).exitCode, 0);
        complete = ReadBytes(dir.File("complete.kml"));
    }

    TempDir dir;
    std::string complete;
};

// The length of the coordinate line that follows `prefix` in the complete document, after
// checking that the prefix ends where a coordinate line begins.
std::size_t NextLineAfter(const std::string& complete, const std::string& prefix) {
    EXPECT_TRUE(complete.starts_with(prefix)) << "not a prefix, " << prefix.size() << " bytes";
    EXPECT_TRUE(prefix.ends_with("\r\n"));
    EXPECT_EQ(complete.compare(prefix.size(), 5, "\t\t\t\t\t"), 0) << prefix.size();
    return complete.find("\r\n", prefix.size()) + 2 - prefix.size();
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An empty KML file with a second hard link, which is therefore written in place.
void MakeLinkedKml(const std::string& kml, const std::string& link) {
    WriteBytes(kml, "");
    ASSERT_EQ(::link(kml.c_str(), link.c_str()), 0) << kml;
}

std::size_t RoundToPages(std::size_t bytes) {
    return (bytes + kPage - 1) / kPage * kPage;
}

// A tmpfs of `bytes` mounted on a fresh folder, unmounted at the end.
class SmallDisk {
public:
    SmallDisk(const TempDir& dir, std::size_t bytes) : m_path(dir.Path() / "disk") {
        std::filesystem::create_directory(m_path);
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) {
            umount(m_path.c_str());
        }
        std::filesystem::remove(m_path);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

TEST(WriteFailuresTest, AFullDiskFailsTheFragmentThatDoesNotFit) {
    const Fixture f;
    // Around the page, a quarter of the write buffer, the write buffer and first reservation
    // chunk (1 MiB) and the next chunks (2, 4 MiB).
    for (const std::size_t size : {16 * kPage, 64 * kPage, 65 * kPage, 255 * kPage, 256 * kPage,
                                   257 * kPage, 768 * kPage, 769 * kPage}) {
        const SmallDisk disk(f.dir, size);
        if (!disk.Mounted()) {
            GTEST_SKIP() << "mounting a tmpfs is not allowed here (the tests need root)";
        }
        // Replaced: the earlier document stays, and nothing is left beside it.
        WriteBytes(disk.File("out.kml"), "an earlier document");
        const Outcome replaced = RunConvert(f.dir, {"-v", "-o", disk.File("out.kml"), "a.log"});
        EXPECT_EQ(replaced.exitCode, 1) << size;
        EXPECT_EQ(replaced.err, DiskFull(disk.File("out.kml"))) << size;
        EXPECT_EQ(ReadBytes(disk.File("out.kml")), "an earlier document") << size;
        EXPECT_EQ(Names(disk.File("")), std::vector<std::string>{"out.kml"}) << size;
        std::filesystem::remove(disk.File("out.kml"));

        MakeLinkedKml(disk.File("out.kml"), disk.File("link.kml"));
        const Outcome run = RunConvert(f.dir, {"-v", "-o", disk.File("out.kml"), "a.log"});
        EXPECT_EQ(run.exitCode, 1) << size;
        EXPECT_EQ(run.err, DiskFull(disk.File("out.kml"))) << size;
        const std::string prefix = ReadBytes(disk.File("out.kml"));
        const std::size_t next = NextLineAfter(f.complete, prefix);
        EXPECT_LE(RoundToPages(prefix.size()), size) << size;
        EXPECT_GT(RoundToPages(prefix.size() + next), size) << size;
        std::filesystem::remove(disk.File("out.kml"));
        std::filesystem::remove(disk.File("link.kml"));
    }
}

TEST(WriteFailuresTest, AFileSizeLimitFailsTheFragmentThatCrossesIt) {
    const Fixture f;
    for (const rlim_t limit : {rlim_t{100'000}, rlim_t{1} << 20, (rlim_t{1} << 20) + 1}) {
        std::filesystem::remove(f.dir.File("out.kml"));
        std::filesystem::remove(f.dir.File("link.kml"));
        MakeLinkedKml(f.dir.File("out.kml"), f.dir.File("link.kml"));
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const Outcome run = RunConvert(f.dir, {"-v", "-o", "out.kml", "a.log"});
        setrlimit(RLIMIT_FSIZE, &previous);
        // Not killed by SIGXFSZ: the error is shown and the program ends as after any failure.
        EXPECT_EQ(run.exitCode, 1) << limit;
        EXPECT_EQ(run.err,
                  "ostrel-convert: out.kml: The file size exceeds the limit allowed and cannot be "
                  "saved.\n")
            << limit;
        const std::string prefix = ReadBytes(f.dir.File("out.kml"));
        EXPECT_LE(prefix.size(), limit);
        EXPECT_GT(prefix.size() + NextLineAfter(f.complete, prefix), limit);
    }
}

TEST(WriteFailuresTest, DevicesAndPipesFailAtTheirFirstWrite) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), LongLog().substr(0, 10'000));
    const Outcome full = RunConvert(dir, {"-v", "-o", "/dev/full", "a.log"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, DiskFull("/dev/full"));

    const Outcome fullOutput =
        RunConvert(dir, {"-v", "-o", "-", "a.log"}, Streams::OutputAppendedTo("/dev/full"));
    EXPECT_EQ(fullOutput.exitCode, 1);
    EXPECT_EQ(fullOutput.err, DiskFull("(standard output)"));

    const Outcome pipe =
        RunConvert(dir, {"-v", "-o", "-", "a.log"}, Streams::OutputToAPipeWithoutReader());
    EXPECT_EQ(pipe.exitCode, 1);
    EXPECT_EQ(pipe.err, "ostrel-convert: (standard output): The pipe has been ended.\n");
}

TEST(WriteFailuresTest, ADocumentThatFitsTakesNoMoreDiskThanItsSize) {
    const Fixture f;
    TempDir onTmpfs("/dev/shm");
    for (const std::string& kml :
         {f.dir.File("again.kml"), onTmpfs.File("again.kml"), f.dir.File("tiny.kml")}) {
        const bool tiny = kml.ends_with("tiny.kml");
        if (tiny) {
            WriteBytes(f.dir.File("b.log"), "");
        }
        const Outcome run = RunConvert(f.dir, {"-o", kml, tiny ? "b.log" : "a.log"});
        EXPECT_EQ(run.exitCode, 0) << kml;
        if (!tiny) {
            EXPECT_EQ(ReadBytes(kml), f.complete) << kml;
        }
        struct stat st {};
        ASSERT_EQ(stat(kml.c_str(), &st), 0);
        const auto blockSize = static_cast<std::size_t>(st.st_blksize);
        const std::size_t rounded =
            (static_cast<std::size_t>(st.st_size) + blockSize - 1) / blockSize * blockSize;
        // ext4 may count one block of its own for a file of more than four extents (the
        // reservations' chunks); a reservation left behind would be a megabyte or more.
        EXPECT_LE(static_cast<std::size_t>(st.st_blocks) * 512, rounded + blockSize) << kml;
    }
}

}  // namespace
