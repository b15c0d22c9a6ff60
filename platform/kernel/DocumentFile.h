#pragma once
// The file a document is written to, replaced whole or not at all. The document goes into a
// new file beside the one named; only a commit, once every byte has reached the disk, gives it
// the name, in one rename over the earlier file. A handle closed without a commit (a failed
// run, an exception) leaves the earlier file as it was, or no file where there was none, and
// nothing of ours beside it. What both kernel halves promise:
// - While the handle is open, the earlier file is held without sharing, so another handle
//   naming it, in this process or another of ours, gets ERROR_SHARING_VIOLATION.
// - The new file keeps the earlier one's permission bits; a symbolic link keeps pointing at
//   the replaced file.
// - Where no replacement can be made the document is written in place, as a CREATE_ALWAYS
//   open writes it: a file that is not a regular one (a pipe, a device), a file with more than
//   one hard link (the links stay one file), or a folder that lets us write the file but not
//   create one beside it.
// - A process ended by a signal or killed leaves at most one hidden file beside the named one
//   (none where the system has unnamed files), and the next open of that name removes it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/kernel/FileApi.h"

namespace kernel {

// Whether the open of a pipe with no reader yet waits for one (a pipeline's reader may come
// later) or fails at once with ERROR_PIPE_NOT_CONNECTED (a window must not hang).
enum class PipeReader { Wait, DontWait };

// A handle for writing the document of `path`, or INVALID_HANDLE_VALUE with the last error set,
// as CreateFileA with GENERIC_WRITE, no sharing and CREATE_ALWAYS would set it.
HANDLE CreateDocumentFile(LPCSTR path, PipeReader pipeReader);

// Writes what waits in the buffers, has the file's data reach the disk, gives the document its
// name and closes the handle. FALSE with the last error set when any step fails: then the
// earlier file stays as it was. A handle of another kind (a standard stream, a device) is
// flushed and closed, and any failure of that is reported in the same way. On Windows a reader
// that holds the earlier file may block the rename: it is tried again for up to
// `waitForReaders` milliseconds (elsewhere readers never block it).
BOOL CommitDocumentFile(HANDLE hFile, DWORD waitForReaders = 0);

// A document's name held for a long run of writes (a follow): while it lives, a document of any
// other process of ours that names the same file, there yet or not, is refused with
// ERROR_SHARING_VIOLATION, as while one document is written; this process's own go ahead.
class DocumentNameHold {
public:
    virtual ~DocumentNameHold() = default;
};
// Null, with the last error set, when another process holds or writes it already.
std::unique_ptr<DocumentNameHold> HoldDocumentName(LPCSTR path);

// True when `path` names the very file that `file` is open on, by its identity on the disk
// (a link, "./", another letter case on a folder that ignores it).
bool PathNamesFile(LPCSTR path, HANDLE file);
// The same for a standard stream (STD_INPUT_HANDLE, ...) as the process was given it.
bool StandardStreamIsFile(DWORD nStdHandle, HANDLE file);

// What names one file whatever the path to it, found without opening it for reading or
// writing: device and inode, or volume and file index.
struct FileIdentity {
    std::uint64_t volume = 0;  // 0 on Windows for a stream whose volume Wine does not give
    std::uint64_t indexHigh = 0;
    std::uint64_t indexLow = 0;
};
// False where there is no such file, or the stream is none on disk (a pipe, a terminal).
bool IdentityOfPath(LPCSTR path, FileIdentity& identity);
// True when `path` names a folder; the last error stays as it was.
bool IsFolder(LPCSTR path);
bool IdentityOfStandardStream(DWORD nStdHandle, FileIdentity& identity);
// True when two identities name one file: the same index, on the same volume or on a volume
// that one of them does not know (so as to refuse rather than overwrite).
bool SameFile(const FileIdentity& one, const FileIdentity& other);

// What names a file that a run is to write, whether it is there yet or not: the file's own
// identity, or, for one not there yet, its folder's and its name there, as that folder tells
// names apart (on Windows: letter case aside, and trailing dots and spaces dropped).
struct TargetIdentity {
    bool exists = false;
    FileIdentity file;  // the file, or the folder it would be made in
    std::string name;   // its name in that folder, where it is not there yet
};
// False where not even the folder is there.
bool IdentityOfTarget(LPCSTR path, TargetIdentity& identity);
bool SameTarget(const TargetIdentity& one, const TargetIdentity& other);

}  // namespace kernel

namespace kernel {

// The path as the system stores the file that it names: on Windows without the dots and
// spaces that end its last name, which Windows drops; elsewhere as it is.
std::string StoredPath(const std::string& path);
// Whether the system opens `path` as a device, in whatever folder: on Windows CON, PRN, AUX,
// NUL, COM1 to COM9 and LPT1 to LPT9, with any extension and trailing dots or spaces; no name
// elsewhere.
bool IsReservedDeviceName(const std::string& path);

// What a path names when it is no file on disk, found without opening it: the open of a pipe
// waits for its writer, and a device's read may never end.
enum class SpecialFile { None, Folder, Pipe, Device };
// None for a file on disk, and for a path that names nothing (its open says why); the last
// error stays as it was.
SpecialFile SpecialFileAt(LPCSTR path);

}  // namespace kernel
