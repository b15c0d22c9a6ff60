#pragma once
// The files that this process holds open, with what each is open for (FileApi.cpp), and what a
// document's handle replaces at its commit (DocumentFile.cpp).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/WriteBehind.h"
#include "platform/kernel/win32/Kernel32.h"

namespace kernel::win32 {

struct Replacement {
    std::string path;                       // the named file
    std::string hiddenPath;                 // the new file until the commit
    HANDLE earlier = INVALID_HANDLE_VALUE;  // the earlier file, held without sharing
};

// Windows checks share modes between handles it opened by name, and a shell of Windows opens
// a redirected file with share modes too; but a standard stream that Wine takes over from a
// Unix shell has none. So the layer checks a standard stream on a file against the files
// opened by name, both ways, as the POSIX layer does.
struct OpenedFile {
    HANDLE handle;
    FileIdentity identity;
    DWORD access;
    DWORD shareMode;
    bool standardStream;
    std::shared_ptr<WriteBehind> writeBehind;  // null: writes go straight to the file
    std::shared_ptr<Replacement> replacement;  // null: the handle writes the named file itself
};

std::mutex& OpenedLock();
std::vector<OpenedFile>& Opened();  // under OpenedLock()

// Forgets a document's new file: its handle closed, which deletes it, and the earlier file let
// go (DocumentFile.cpp).
void AbandonReplacement(const OpenedFile& file);

}  // namespace kernel::win32
