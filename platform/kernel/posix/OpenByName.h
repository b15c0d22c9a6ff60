#pragma once
// CreateFileA's open, with what the layer's own callers add to it, and the release of what a
// handle holds; for the document files of DocumentFile.cpp.

#include "platform/kernel/FileApi.h"
#include "platform/kernel/posix/OpenFileTable.h"

namespace kernel {

struct OpenOptions {
    int extraFlags = 0;       // O_NONBLOCK: the open of a pipe does not wait for its reader
    bool writeBehind = true;  // false: a handle held for its share mode alone writes nothing
};

HANDLE OpenByName(LPCSTR path, DWORD access, DWORD shareMode, DWORD disposition,
                  DWORD flagsAndAttributes, const OpenOptions& options);

// The descriptor of STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE; -1 for another
// value.
int StandardStreamDescriptor(DWORD nStdHandle);

// Writes what waits in the handle's buffer, gives back its reservation and closes its
// descriptors: NO_ERROR or the first failure's code.
DWORD CloseOpenFile(const OpenFile& file);

// Forgets the document a handle was writing: its new file goes, the earlier one stays
// (DocumentFile.cpp).
void AbandonReplacement(const Replacement& replacement);

}  // namespace kernel
