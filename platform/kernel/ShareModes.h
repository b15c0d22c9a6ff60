#pragma once
// The share-mode rule that both kernel halves keep: Windows' own for two handles on one file.

#include "platform/kernel/FileApi.h"

namespace kernel {

// What one handle does to a file and what it denies the others. A handle with no data access
// (neither GENERIC_READ nor GENERIC_WRITE) takes no part in sharing, either way.
struct ShareClaim {
    bool reads = false;
    bool writes = false;
    bool deniesRead = false;
    bool deniesWrite = false;
};

constexpr ShareClaim ClaimOf(DWORD access, DWORD shareMode) {
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    if (!reads && !writes) {
        return {};
    }
    return {reads, writes, (shareMode & FILE_SHARE_READ) == 0, (shareMode & FILE_SHARE_WRITE) == 0};
}

// True when two handles may be open on one file together: neither does what the other denies.
constexpr bool Compatible(const ShareClaim& a, const ShareClaim& b) {
    return !(a.reads && b.deniesRead) && !(a.writes && b.deniesWrite) &&
           !(b.reads && a.deniesRead) && !(b.writes && a.deniesWrite);
}

// True when a file held open for `heldAccess` with `heldShareMode` may be opened again for
// `access` with `shareMode`.
constexpr bool SharingAllows(DWORD heldAccess, DWORD heldShareMode, DWORD access, DWORD shareMode) {
    return Compatible(ClaimOf(heldAccess, heldShareMode), ClaimOf(access, shareMode));
}

}  // namespace kernel
