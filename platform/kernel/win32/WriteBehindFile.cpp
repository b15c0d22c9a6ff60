/*
 * Gives a WriteBehind the file operations it needs on a Windows handle. WriteBehindForFile accepts
 * only a handle at offset 0 and probes once whether an allocation size can be set. HandleFile
 * keeps that answer: Reserve and GiveBack then either move the allocation size, or write zeros
 * ahead and cut them off again.
 */
#include "platform/kernel/win32/WriteBehindFile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/kernel/TransferRules.h"
#include "platform/kernel/WinError.h"
#include "platform/kernel/win32/Kernel32.h"

namespace kernel {

namespace {

constexpr std::size_t kZeroBlock = std::size_t{1} << 20;

class HandleFile final : public WriteBehind::File {
public:
    HandleFile(void* file, bool allocates) : m_file(file), m_allocates(allocates) {}

    DWORD Reserve(std::uint64_t from, std::uint64_t end) override {
        if (m_allocates) {
            return win32::SetAllocationSize(m_file, end) ? NO_ERROR : win32::GetLastError();
        }
        // Zeros up to `end`: the file system has found room for them when the write succeeds.
        static const std::vector<char> zeros(kZeroBlock);
        // Bytes below m_zeroedEnd were zeroed by an earlier call and are skipped. With from 0,
        // m_zeroedEnd 1 MiB and end 2.5 MiB, it writes 1 MiB at 1 MiB, then 0.5 MiB at 2 MiB.
        for (std::uint64_t at = std::max(from, m_zeroedEnd); at < end;) {
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kZeroBlock));
            if (const DWORD error = WriteAt(at, zeros.data(), size); error != NO_ERROR) {
                // Drops the zeros this call managed to write; m_zeroedEnd has not moved yet, so it
                // still holds.
                win32::SetEndOfFile(m_file, std::max(from, m_zeroedEnd));
                return error;
            }
            at += size;
        }
        m_zeroedEnd = std::max(m_zeroedEnd, end);
        return NO_ERROR;
    }

    DWORD WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            // One call takes a 32-bit count, so a larger size goes out in parts.
            const auto part = static_cast<std::uint32_t>(
                std::min<std::size_t>(size - done, std::numeric_limits<std::uint32_t>::max()));
            std::uint32_t put = 0;
            if (!win32::WriteAt(m_file, offset + done, data + done, part, put)) {
                return win32::GetLastError();
            }
            // A write that succeeds with no bytes would keep this loop running forever.
            if (put == 0) {
                return kWriteWithoutProgress;
            }
            done += put;
        }
        return NO_ERROR;
    }

    void GiveBack(std::uint64_t end, std::uint64_t reservedEnd) override {
        if (reservedEnd > end) {
            if (m_allocates) {
                win32::SetAllocationSize(m_file, end);
            } else {
                win32::SetEndOfFile(m_file, end);
                // The cut zeros are gone, so a later Reserve has to write them again.
                m_zeroedEnd = end;
            }
        }
        win32::SetFilePosition(m_file, end);
    }

private:
    void* m_file;
    bool m_allocates;
    std::uint64_t m_zeroedEnd = 0;
};

}  // namespace

std::shared_ptr<WriteBehind> WriteBehindForFile(void* file) {
    std::uint64_t offset = 0;
    if (!win32::GetFilePosition(file, offset) || offset != 0) {
        return nullptr;
    }
    // Whether this file system keeps an allocation size: setting the one it has is harmless.
    const DWORD error = win32::GetLastError();
    const bool allocates = win32::SetAllocationSize(file, 0);
    // A refused probe is no failure for the caller, who finds the last error as it was before.
    win32::SetLastError(error);
    return std::make_shared<WriteBehind>(std::make_unique<HandleFile>(file, allocates), 0, 0,
                                         std::numeric_limits<std::uint64_t>::max());
}

}  // namespace kernel
