// The file layer on real files: share modes by file identity, error codes and their texts.

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/SystemMessages.h"
#include "tests/support/TestFiles.h"
#if !defined(_WIN32)
#include "platform/kernel/posix/ErrnoMapping.h"
#endif

using testing_support::CreateKml;
using testing_support::OpenLog;
using testing_support::ReadBytes;
using testing_support::SystemText;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Drives the Win32-style open, read, write, size and close calls and checks both what they return
// and what GetLastError says afterwards. Before a call expected to fail, a test often plants this
// value as the last error, so that a code found later must come from that call and not from an
// earlier one. CreateKml opens for writing and OpenLog for reading, and the share-mode tests play
// one against the other. Written files are read back once their handle is closed.
constexpr DWORD kSentinel = 0xdeadbeef;

TEST(FileApiTest, EveryPathToAnOpenLogIsRefusedBeforeItIsEmptied) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "sub");
    const std::string log = dir.File("track.log");
    WriteBytes(log, "$GPGGA,1\r\n");
    std::filesystem::create_hard_link(log, dir.Path() / "hard.log");
    std::vector<std::string> others = {log, dir.File("hard.log"), dir.File("./track.log"),
                                       dir.File("sub/../track.log")};
    // The symbolic link joins the list only where it could be made, so the other names are still
    // tested without it.
    if (testing_support::MakeSymbolicLink(log, dir.File("link.log"))) {
        others.push_back(dir.File("link.log"));
    }

    const HANDLE in = OpenLog(log);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    for (const std::string& other : others) {
        SetLastError(kSentinel);
        EXPECT_EQ(CreateKml(other), INVALID_HANDLE_VALUE) << other;
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << other;
        // CreateKml empties an existing file when it succeeds, so a layer that truncated first and
        // checked sharing second would leave an empty string here.
        EXPECT_EQ(ReadBytes(log), "$GPGGA,1\r\n") << other;
    }
    // Other readers are welcome; once the log is closed it may be written.
    const HANDLE second = OpenLog(dir.File("hard.log"));
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(in));
    // Opened by its hard link and read back below by its first name: the emptiness seen there
    // shows that both names lead to one file.
    const HANDLE out = CreateKml(dir.File("hard.log"));
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    // The open succeeded, so this code is no failure: it tells the caller that a file was already
    // there and has been replaced.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadBytes(log), "");
    EXPECT_TRUE(CloseHandle(out));
}

TEST(FileApiTest, AnOpenKmlFileCannotBeOpenedAgain) {
    TempDir dir;
    const HANDLE out = CreateKml(dir.File("a.kml"));
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    SetLastError(kSentinel);
    // The reverse of the test above: here the writer comes first and the reader is refused.
    EXPECT_EQ(OpenLog(dir.File("a.kml")), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(CloseHandle(out));
}

TEST(FileApiTest, FailedOpensSetTheCodeAWindowsUserKnows) {
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    // 300 characters are more than the 255 that common file systems allow for one name, though the
    // folder itself exists.
    const std::string longName(300, 'n');
    // A missing last name gives ERROR_FILE_NOT_FOUND, while a missing folder on the way gives
    // ERROR_PATH_NOT_FOUND, and so does a plain file used as a folder. A folder opened as a file
    // is denied for reading and writing alike.
    const struct {
        std::string path;
        bool forWriting;
        DWORD error;
    } cases[] = {
        {dir.File("missing.log"), false, ERROR_FILE_NOT_FOUND},
        {dir.File("no/such/folder.log"), false, ERROR_PATH_NOT_FOUND},
        {dir.File("no/such/folder.kml"), true, ERROR_PATH_NOT_FOUND},
        {dir.File("file/below-a-file"), false, ERROR_PATH_NOT_FOUND},
        {"", false, ERROR_PATH_NOT_FOUND},
        {dir.Path().string(), false, ERROR_ACCESS_DENIED},
        {dir.Path().string(), true, ERROR_ACCESS_DENIED},
        {dir.File(longName), true, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const auto& c : cases) {
        SetLastError(kSentinel);
        const HANDLE h = c.forWriting ? CreateKml(c.path) : OpenLog(c.path);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // A failed open for reading must not leave a new file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.log")));
}

TEST(FileApiTest, EveryCodeTheLayerSetsHasATextEndingInALineBreak) {
#if !defined(_WIN32)
    // The range runs past the highest errno Linux defines, so gaps and unassigned numbers must
    // also map to a code that has a text.
    for (int e = 0; e < 140; ++e) {
        const DWORD code = kernel::Win32ErrorFromErrno(e);
        const std::string text = SystemText(code);
        // The size check rules out a text that is nothing but the line break, which ends_with
        // alone would accept.
        EXPECT_TRUE(text.size() > 2 && text.ends_with("\r\n")) << "errno " << e;
    }
    // The layer's own texts are those a Windows user reads.
    EXPECT_EQ(SystemText(ERROR_DISK_FULL), "There is not enough space on the disk.\r\n");
#endif
    // The two texts of the layer's own, on both systems: the 4 GiB refusal's, and the truth of
    // a file-size limit, not the other's words.
    EXPECT_EQ(SystemText(ERROR_FILE_OVER_4_GB),
              "The file is too large: it must be smaller than 4 GB.\r\n");
    EXPECT_EQ(SystemText(ERROR_FILE_TOO_LARGE).find("4 GB"), std::string::npos);
    for (DWORD code : {ERROR_INVALID_FUNCTION, ERROR_SHARING_VIOLATION, ERROR_FILE_TOO_LARGE,
                       ERROR_ALREADY_EXISTS, ERROR_INVALID_HANDLE, ERROR_MR_MID_NOT_FOUND,
                       ERROR_INSUFFICIENT_BUFFER, ERROR_DISK_FULL}) {
        EXPECT_TRUE(SystemText(code).ends_with("\r\n")) << code;
    }
    SetLastError(kSentinel);
    // An unknown code gives no text, and the failed lookup itself replaces the last error.
    EXPECT_EQ(SystemText(0x2badf00d), "");
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

// A FIFO and /dev/full are Linux's.
#if !defined(_WIN32)
TEST(FileApiTest, ReadFileGathersShortTransfersUntilEverythingAsked) {
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string payload(200000, 'p');
    // The writer needs its own thread: opening a FIFO blocks until the other end is opened too,
    // and the 200000 bytes exceed a pipe's usual capacity, so writing also waits for the reader.
    std::thread writer([&] {
        FILE* f = std::fopen(fifo.c_str(), "wb");
        // Sends 200 pieces of 1000 bytes, flushing each, so that a single read of the pipe can
        // return far less than was asked.
        for (std::size_t i = 0; i < payload.size(); i += 1000) {
            std::fwrite(payload.data() + i, 1, 1000, f);
            std::fflush(f);
            std::this_thread::yield();
        }
        std::fclose(f);
    });
    const HANDLE in = OpenLog(fifo);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    // Ten bytes more than are sent, so the buffer never fills and the read can end only when the
    // writer closes. That end counts as success, with the shorter count reported.
    std::string got(payload.size() + 10, '\0');
    DWORD bytesRead = 0;
    EXPECT_TRUE(ReadFile(in, got.data(), static_cast<DWORD>(got.size()), &bytesRead, nullptr));
    // Joined only after the read, because a writer blocked on a full pipe would never finish.
    writer.join();
    EXPECT_EQ(bytesRead, payload.size());  // stops only at the end of the data
    EXPECT_EQ(got.substr(0, bytesRead), payload);
    CloseHandle(in);
}

TEST(FileApiTest, WritesToAFullDiskFailWithDiskFull) {
    const HANDLE out = CreateKml("/dev/full");
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    // Starts as a nonzero value, so the 0 expected below proves that a failed write stores its
    // count.
    DWORD written = kSentinel;
    SetLastError(kSentinel);
    EXPECT_FALSE(WriteFile(out, "abc", 3, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(written, 0u);
    CloseHandle(out);
}
#endif

TEST(FileApiTest, HandlesAreCheckedAndTheLastErrorIsPerThread) {
    DWORD n = 0;
    SetLastError(kSentinel);
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(WriteFile(nullptr, "x", 1, &n, nullptr));
    // INVALID_HANDLE_VALUE is also the process's own pseudo-handle, whose close succeeds.
    EXPECT_TRUE(CloseHandle(INVALID_HANDLE_VALUE));

    // Each thread sets its own value while the other's stands. Only atomics pass between the
    // two, as the thread library's own calls may set the value.
    std::atomic<int> step{0};
    // The step is 1 once the main thread has set its value, 2 once this one has set its own, and 3
    // once the main thread has looked. Both values therefore stand at both checks.
    std::thread other([&] {
        while (step.load() != 1) {
        }
        SetLastError(ERROR_ACCESS_DENIED);
        step.store(2);
        while (step.load() != 3) {
        }
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    });
    SetLastError(kSentinel);
    step.store(1);
    while (step.load() != 2) {
    }
    // A last error shared by the whole process would read ERROR_ACCESS_DENIED here.
    EXPECT_EQ(GetLastError(), kSentinel);
    step.store(3);
    other.join();
}

// A write goes to the handle it names, and fails for one closed since this thread last wrote
// it, by this thread or another; a handle open for reading only refuses it, every time.
TEST(FileApiTest, WritesFollowTheHandlesAsTheyAreOpenedAndClosed) {
    TempDir dir;
    const HANDLE a = CreateKml(dir.File("a.kml"));
    const HANDLE b = CreateKml(dir.File("b.kml"));
    WriteBytes(dir.File("c.log"), "c");
    const HANDLE readOnly = OpenLog(dir.File("c.log"));
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    const auto write = [&n](HANDLE h, const char* text) {
        return WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &n, nullptr);
    };
    // Switching handles at every write means that a handle remembered from the previous write is
    // always the wrong one, and the second round repeats the refusal.
    for (const char* text : {"a1", "a2"}) {
        EXPECT_TRUE(write(a, text));
        EXPECT_TRUE(write(b, "b"));
        SetLastError(kSentinel);
        EXPECT_FALSE(write(readOnly, "x"));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_TRUE(write(a, "a3"));
    // This thread wrote to the handle just before, so whatever it remembers of it is now stale.
    // The join makes sure the close is done before the next write.
    std::thread([a] { EXPECT_TRUE(CloseHandle(a)); }).join();
    SetLastError(kSentinel);
    EXPECT_FALSE(write(a, "lost"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(write(b, "b"));
    EXPECT_TRUE(CloseHandle(b));
    SetLastError(kSentinel);
    EXPECT_FALSE(write(b, "lost"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseHandle(readOnly));
    // Neither the refused "x" nor "lost" may turn up in a file.
    EXPECT_EQ(ReadBytes(dir.File("a.kml")), "a1a2a3");
    EXPECT_EQ(ReadBytes(dir.File("b.kml")), "bbb");
}

TEST(FileApiTest, AFileOf4GiBOrMoreHasNo32BitSize) {
    TempDir dir;
    const std::string big = dir.File("big.log");
    WriteBytes(big, "");
    std::filesystem::resize_file(big, std::uintmax_t{1} << 32);  // sparse: takes no space
    const HANDLE in = OpenLog(big);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    SetLastError(kSentinel);
    // The low half of this size is 0, which alone would pass for an empty file, so without a place
    // for the high half the call fails.
    EXPECT_EQ(GetFileSize(in, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_OVER_4_GB);
    DWORD high = 0;
    // With both halves the size fits: 1 * 4294967296 + 0.
    EXPECT_EQ(GetFileSize(in, &high), 0u);
    EXPECT_EQ(high, 1u);
    CloseHandle(in);
}

// Bytes written behind reach the file before the handle's own size query or read, and whole
// at the close, in the order they were written, however the writes are cut; with or without
// read access too.
TEST(FileApiTest, WrittenBehindBytesAreThereForTheHandleAndAtTheClose) {
    TempDir dir;
    // Both rounds use the same path; CREATE_ALWAYS empties what the first one left, so the
    // expected bytes start afresh.
    for (const DWORD access : {DWORD{GENERIC_WRITE}, DWORD{GENERIC_READ | GENERIC_WRITE}}) {
        const std::string path = dir.File("out.kml");
        const HANDLE h = CreateFileA(path.c_str(), access, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::string expected;
        DWORD written = 0;
        for (const std::size_t size : {std::size_t{10}, std::size_t{300'000}, std::size_t{7},
                                       std::size_t{1} << 21, std::size_t{200'000}}) {
            // The letter follows from the offset: offsets 0, 10, 300010, 300017 and 2397169 give
            // a, k, w, d and v, so swapped or misplaced blocks would show.
            const std::string bytes(size, static_cast<char>('a' + expected.size() % 26));
            ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(size), &written, nullptr));
            EXPECT_EQ(written, size);
            expected += bytes;
            EXPECT_EQ(GetFileSize(h, nullptr), expected.size()) << access;
        }
        ASSERT_TRUE(CloseHandle(h));
        EXPECT_EQ(ReadBytes(path), expected) << access;
    }
}

}  // namespace
