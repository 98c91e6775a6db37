#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

class Package;

// What a plug-in entry's file turned out to be.
enum class PlugInFileProblem {
    None,
    // No file at the path.
    Missing,
    // A Windows library, and no Linux build of the same name was found.
    WindowsWithoutLinuxBuild,
    // Neither an ELF shared object nor a Windows library.
    NotALibrary,
};

struct PlugInLibraryFile {
    // Native; the library to load when there is no problem.
    std::string path;
    PlugInFileProblem problem = PlugInFileProblem::None;
    // For a Windows library: the Linux build looked for ("Tools.so"); loaded in its place when
    // found.
    std::string linuxBuildName;
    // The package entry that held the Linux build, when it came from the package.
    std::string linuxBuildEntry;
};

// The library a plug-in entry stands for: `libraryPath` (publication form, where the package
// put the entry) as it is when it is an ELF shared object; for a Windows library the Linux
// build named after the entry's own file name with ".so" for its extension, found among the
// package's entries (written out when needed) and then in the publication's folder, both
// without case.
PlugInLibraryFile choosePlugInLibrary(Package& package, std::string_view entryName,
                                      std::string_view libraryPath);

// "Tools.dll" -> "Tools.so", from the file-name part of a Windows or Linux path.
std::string linuxBuildName(std::string_view entryName);

} // namespace tomelet
