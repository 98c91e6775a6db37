#pragma once

namespace tomelet {

// The file error codes a failed file operation reports, the numbers Windows and its runtime
// library give: FileErrorText turns them into the [LastError] text, and publications compare
// against them.
namespace FileErrorCode {
inline constexpr int None = 0;
inline constexpr int InvalidFunction = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int InvalidAccessCode = 12;
inline constexpr int InvalidDrive = 15;
inline constexpr int CannotRemoveCurrentFolder = 16;
inline constexpr int NotSameDevice = 17;
inline constexpr int NetworkNameDeleted = 64;
inline constexpr int FileExists = 80;
inline constexpr int InvalidParameter = 87;
inline constexpr int DiskReadError = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidFileFormat = 106;
inline constexpr int FolderNotEmpty = 145;
inline constexpr int WriteProtected = 150;
inline constexpr int DriveEmpty = 152;
inline constexpr int CrcError = 154;
inline constexpr int SeekError = 156;
inline constexpr int UnknownMedia = 157;
inline constexpr int SectorNotFound = 158;
inline constexpr int PrinterOutOfPaper = 159;
inline constexpr int DeviceWriteFault = 160;
inline constexpr int DeviceReadFault = 161;
inline constexpr int HardwareFailure = 162;
inline constexpr int NetworkUnreachable = 1231;
inline constexpr int CannotCreateTemporaryFile = 10001;
// An errno value without a code of the same meaning is reported as this plus the errno value:
// FileErrorText shows it as "Unknown Error #<code>", and it never collides with a code above.
inline constexpr int UnmappedErrnoBase = 20000;
} // namespace FileErrorCode

// The file error code of a POSIX errno value: ENOENT FileNotFound; ENOTDIR, ENAMETOOLONG, ELOOP
// pathNotFound; EMFILE, ENFILE tooManyOpenFiles; EACCES, EPERM, EISDIR, ETXTBSY AccessDenied;
// EBADF invalidHandle; ENOMEM NotEnoughMemory; ENODEV, ENXIO InvalidDrive; EBUSY
// cannotRemoveCurrentFolder (a folder in use cannot be removed); EXDEV notSameDevice;
// ECONNRESET networkNameDeleted; EEXIST FileExists; EINVAL invalidParameter; EIO DiskReadError;
// ENOSPC, EDQUOT DiskFull; ENOTEMPTY folderNotEmpty; EROFS writeProtected; ENOMEDIUM DriveEmpty;
// ENETUNREACH networkUnreachable. 0 gives None; any other errno unmappedErrnoBase + errno.
int fileErrorFromErrno(int errnoValue);

} // namespace tomelet
