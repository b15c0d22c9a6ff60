/*
 * Translates POSIX errno values into Win32 error codes through one fixed switch. A missing file
 * and a missing folder share ENOENT, so the setter looks at the disk to tell them apart before it
 * falls back to the switch.
 */
#include "platform/kernel/posix/ErrnoMapping.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/kernel/WinError.h"

namespace kernel {

DWORD Win32ErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EPIPE:
            return ERROR_BROKEN_PIPE;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EBUSY:
            return ERROR_BUSY;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EFBIG:
        case EOVERFLOW:
            return ERROR_FILE_TOO_LARGE;
        case EIO:
            return ERROR_IO_DEVICE;
        case ELOOP:
            return ERROR_CANT_RESOLVE_FILENAME;
        // An unlisted value such as EAGAIN still becomes an error, so a failure is not reported as
        // success.
        default:
            return ERROR_GEN_FAILURE;
    }
}

namespace {

bool ParentFolderExists(const char* path) {
    std::string parent(path);
    const auto slash = parent.find_last_of('/');
    if (slash == std::string::npos) {
        return true;  // the current folder
    }
    // For "/a.txt" the slash is at 0 and "/" is kept, since cutting there would leave an empty
    // path; "/x/a.txt" gives "/x".
    parent.resize(slash == 0 ? 1 : slash);
    struct stat st {};
    // Any stat failure counts as a missing folder, including one that is merely unreachable.
    return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetLastErrorFromErrno(int errnoValue, const char* path) {
    // An empty path is tested first, because it has no slash and would pass as a file in the
    // current folder.
    if (errnoValue == ENOENT && path != nullptr && (*path == '\0' || !ParentFolderExists(path))) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return;
    }
    SetLastError(Win32ErrorFromErrno(errnoValue));
}

}  // namespace kernel
