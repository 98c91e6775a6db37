/*
 * Translates POSIX errno values into FileErrorCode numbers, folding related errors into one code,
 * such as the two "too many open files" cases.
 */
#include "platform/FileError.h"

#include <cerrno>

namespace tomelet {

int fileErrorFromErrno(int errnoValue) {
    using namespace FileErrorCode;
    switch (errnoValue) {
    case 0:
        return None;
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return PathNotFound;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    // Writing to a folder or to a running program also counts as access denied.
    case EISDIR:
    case ETXTBSY:
        return AccessDenied;
    case EBADF:
        return InvalidHandle;
    case ENOMEM:
        return NotEnoughMemory;
    case ENODEV:
    case ENXIO:
        return InvalidDrive;
    case EBUSY:
        return CannotRemoveCurrentFolder;
    case EXDEV:
        return NotSameDevice;
    case ECONNRESET:
        return NetworkNameDeleted;
    case EEXIST:
        return FileExists;
    case EINVAL:
        return InvalidParameter;
    case EIO:
        return DiskReadError;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case ENOTEMPTY:
        return FolderNotEmpty;
    case EROFS:
        return WriteProtected;
    case ENOMEDIUM:
        return DriveEmpty;
    case ENETUNREACH:
        return NetworkUnreachable;
    default:
        // Each errno without a case maps to UnmappedErrnoBase plus its own value, so different
        // unmapped errors stay distinct.
        return UnmappedErrnoBase + errnoValue;
    }
}

} // namespace tomelet
