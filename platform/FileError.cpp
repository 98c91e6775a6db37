#include "platform/FileError.h"

#include <cerrno>

namespace tomelet {

int fileErrorFromErrno(int errnoValue) {
    using namespace FileErrorCode;
    switch (errnoValue) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return pathNotFound;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidHandle;
    case ENOMEM:
        return notEnoughMemory;
    case ENODEV:
    case ENXIO:
        return invalidDrive;
    case EBUSY:
        return cannotRemoveCurrentFolder;
    case EXDEV:
        return notSameDevice;
    case ECONNRESET:
        return networkNameDeleted;
    case EEXIST:
        return fileExists;
    case EINVAL:
        return invalidParameter;
    case EIO:
        return diskReadError;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case ENOTEMPTY:
        return folderNotEmpty;
    case EROFS:
        return writeProtected;
    case ENOMEDIUM:
        return driveEmpty;
    case ENETUNREACH:
        return networkUnreachable;
    default:
        return unmappedErrnoBase + errnoValue;
    }
}

} // namespace tomelet
