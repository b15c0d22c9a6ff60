// The share-mode rule, tried as Wine's kernel32 tests try Windows': a file held open with each
// access and share mode, opened again with each. In the Linux build our POSIX layer answers;
// under Wine, Windows itself does, so both builds judge the one rule against the same table.

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/ShareModes.h"
#include "tests/support/TestFiles.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Holds one file open and tries a second open against it for all 256 combinations of the four
// accesses and four share modes on either side. SharingAllows gives the expected answer, and the
// real open must agree with it, with ERROR_SHARING_VIOLATION on refusal. Each handle is closed
// before the next combination, since a leftover one would take part in later answers.
constexpr DWORD kAccesses[] = {0, GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
constexpr DWORD kShareModes[] = {0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE};

// Builds the text for failure messages; GENERIC_READ with share mode 0 gives "access read, sharing
// none".
std::string Describe(DWORD access, DWORD shareMode) {
    std::string text = "access";
    text += (access & GENERIC_READ) != 0 ? " read" : "";
    text += (access & GENERIC_WRITE) != 0 ? " write" : "";
    text += access == 0 ? " none" : "";
    text += ", sharing";
    text += (shareMode & FILE_SHARE_READ) != 0 ? " read" : "";
    text += (shareMode & FILE_SHARE_WRITE) != 0 ? " write" : "";
    text += shareMode == 0 ? " none" : "";
    return text;
}

// OPEN_EXISTING neither creates nor empties, so the same file serves every combination.
HANDLE Open(const std::string& path, DWORD access, DWORD shareMode) {
    return CreateFileA(path.c_str(), access, shareMode, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ShareModeRuleTest, EverySecondOpenOfAHeldFileFollowsTheRule) {
    TempDir dir;
    const std::string path = dir.File("held.log");
    WriteBytes(path, "$GPGGA,1\r\n");
    for (const DWORD heldAccess : kAccesses) {
        for (const DWORD heldShare : kShareModes) {
            // This first open meets no other handle, so it must succeed whatever its modes; a
            // failure stops the test, as the inner loops would mean nothing.
            const HANDLE held = Open(path, heldAccess, heldShare);
            ASSERT_NE(held, INVALID_HANDLE_VALUE) << Describe(heldAccess, heldShare);
            for (const DWORD access : kAccesses) {
                for (const DWORD shareMode : kShareModes) {
                    const std::string pair = "held with " + Describe(heldAccess, heldShare) +
                                             ", opened with " + Describe(access, shareMode);
                    SetLastError(NO_ERROR);
                    const HANDLE second = Open(path, access, shareMode);
                    if (kernel::SharingAllows(heldAccess, heldShare, access, shareMode)) {
                        EXPECT_NE(second, INVALID_HANDLE_VALUE) << pair;
                    } else {
                        EXPECT_EQ(second, INVALID_HANDLE_VALUE) << pair;
                        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << pair;
                    }
                    // Tests the handle and not the rule's answer, so a second open that wrongly
                    // succeeded is closed as well.
                    if (second != INVALID_HANDLE_VALUE) {
                        CloseHandle(second);
                    }
                }
            }
            CloseHandle(held);
        }
    }
}

}  // namespace
