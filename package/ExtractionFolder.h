#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tomelet {

// The bits of the publication's EXTRACTOP value.
namespace ExtractOption {
inline constexpr int PackageFolder = 1;
inline constexpr int WindowsFolder = 2;
inline constexpr int TempFolder = 4;
inline constexpr int CustomFolder = 8;
inline constexpr int HiddenFiles = 64;
inline constexpr int DeleteAtExit = 128;
} // namespace ExtractOption

// Temp folder, files deleted at exit.
inline constexpr int DefaultExtractOptions = 132;

// The folder entries are written to, from EXTRACTOP and EXTRACTDIR (a publication path).
// Where Windows would fall back on the temp folder for a drive it cannot use (type unknown,
// no root, CD-ROM), this does so for a folder that does not exist, cannot be examined, or
// lies on a read-only file system, or that only another user's link in a shared folder leads
// to. The temp folder is the user's private one. Native, ends with "/".
std::string chooseExtractionFolder(int extractOptions, std::string_view extractFolder,
                                   const std::filesystem::path& packageFile);

} // namespace tomelet
