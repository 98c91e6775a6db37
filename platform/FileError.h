#pragma once

namespace tomelet {

// The file error codes a failed file operation reports, the numbers Windows and its runtime
// library give: FileErrorText turns them into the [LastError] text, and publications compare
// against them.
namespace FileErrorCode {
inline constexpr int none = 0;
inline constexpr int invalidFunction = 1;
inline constexpr int fileNotFound = 2;
inline constexpr int pathNotFound = 3;
inline constexpr int tooManyOpenFiles = 4;
inline constexpr int accessDenied = 5;
inline constexpr int invalidHandle = 6;
inline constexpr int notEnoughMemory = 8;
inline constexpr int invalidAccessCode = 12;
inline constexpr int invalidDrive = 15;
inline constexpr int cannotRemoveCurrentFolder = 16;
inline constexpr int notSameDevice = 17;
inline constexpr int networkNameDeleted = 64;
inline constexpr int fileExists = 80;
inline constexpr int invalidParameter = 87;
inline constexpr int diskReadError = 100;
inline constexpr int diskFull = 101;
inline constexpr int invalidFileFormat = 106;
inline constexpr int folderNotEmpty = 145;
inline constexpr int writeProtected = 150;
inline constexpr int driveEmpty = 152;
inline constexpr int crcError = 154;
inline constexpr int seekError = 156;
inline constexpr int unknownMedia = 157;
inline constexpr int sectorNotFound = 158;
inline constexpr int printerOutOfPaper = 159;
inline constexpr int deviceWriteFault = 160;
inline constexpr int deviceReadFault = 161;
inline constexpr int hardwareFailure = 162;
inline constexpr int networkUnreachable = 1231;
inline constexpr int cannotCreateTemporaryFile = 10001;
// An errno value without a code of the same meaning is reported as this plus the errno value:
// FileErrorText shows it as "Unknown Error #<code>", and it never collides with a code above.
inline constexpr int unmappedErrnoBase = 20000;
} // namespace FileErrorCode

// The file error code of a POSIX errno value: ENOENT fileNotFound; ENOTDIR, ENAMETOOLONG, ELOOP
// pathNotFound; EMFILE, ENFILE tooManyOpenFiles; EACCES, EPERM, EISDIR, ETXTBSY accessDenied;
// EBADF invalidHandle; ENOMEM notEnoughMemory; ENODEV, ENXIO invalidDrive; EBUSY
// cannotRemoveCurrentFolder (a folder in use cannot be removed); EXDEV notSameDevice;
// ECONNRESET networkNameDeleted; EEXIST fileExists; EINVAL invalidParameter; EIO diskReadError;
// ENOSPC, EDQUOT diskFull; ENOTEMPTY folderNotEmpty; EROFS writeProtected; ENOMEDIUM driveEmpty;
// ENETUNREACH networkUnreachable. 0 gives none; any other errno unmappedErrnoBase + errno.
int fileErrorFromErrno(int errnoValue);

} // namespace tomelet
