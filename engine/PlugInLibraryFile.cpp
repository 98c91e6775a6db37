/*
 * Decides which file to load for a plug-in entry. The library path is classified by its first
 * bytes: an ELF object is used as it is, and a missing or unrecognised file is reported as a
 * problem. A Windows library starts a search for a Linux build of the same name ending in ".so",
 * first among the package's entries, which are written out when matched, and then in the package's
 * folder. The result carries the path, any problem, and for a Windows library the name searched
 * for and the entry it came from.
 */
#include "engine/PlugInLibraryFile.h"

#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>

namespace tomelet {
namespace {

enum class LibraryFormat { Missing, Elf, Windows, Unknown };

// Reads at most four bytes, and the view is cut to what was read. A file shorter than four bytes
// can never match the ELF magic, while a two-byte file starting "MZ" still counts as Windows. A
// path that is not a regular file, such as a directory, counts as Missing.
LibraryFormat formatOf(const std::string& nativePath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(nativePath, error)) return LibraryFormat::Missing;
    std::ifstream file(nativePath, std::ios::binary);
    std::array<char, 4> start{};
    file.read(start.data(), start.size());
    const std::string_view read(start.data(), std::size_t(file.gcount()));
    // The literal is split so that the hex escape stops after 7F; written as one piece, the
    // following letters would be read as part of the escape.
    if (read == std::string_view("\x7F"
                                 "ELF",
                                 4))
        return LibraryFormat::Elf;
    if (read.starts_with("MZ")) return LibraryFormat::Windows;
    return LibraryFormat::Unknown;
}

// The written file and the entry's name.
std::optional<std::pair<std::string, std::string>> linuxBuildInPackage(Package& package,
                                                                       const std::string& name) {
    // The first entry whose file-name part matches, ignoring case, and that writes out
    // successfully wins. An entry that fails to write out is skipped and the search continues.
    for (const LibRec& entry : package.reader().entries()) {
        if (!equalsIgnoreCase(extractFileName(entry.directoryName), name)) continue;
        const PackageResult<DiskFile> written =
            package.extractor().GetFile(entry.directoryName, false);
        if (written) return std::pair(resolvePublicationPath(written->path), entry.directoryName);
    }
    return std::nullopt;
}

std::optional<std::string> linuxBuildBesidePackage(const Package& package,
                                                   const std::string& name) {
    const std::string folder = package.reader().packageFolder();
    // A package with no folder has no Linux build beside it.
    if (folder.empty()) return std::nullopt;
    const std::string path = resolveExistingPath(folder + toNativePath(name));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

} // namespace

std::string linuxBuildName(std::string_view entryName) {
    return changeFileExt(extractFileName(entryName), ".so");
}

PlugInLibraryFile choosePlugInLibrary(Package& package, std::string_view entryName,
                                      std::string_view libraryPath) {
    PlugInLibraryFile chosen;
    chosen.path = resolvePublicationPath(libraryPath);
    switch (formatOf(chosen.path)) {
    case LibraryFormat::Elf:
        return chosen;
    case LibraryFormat::Missing:
        chosen.problem = PlugInFileProblem::Missing;
        return chosen;
    case LibraryFormat::Unknown:
        chosen.problem = PlugInFileProblem::NotALibrary;
        return chosen;
    case LibraryFormat::Windows:
        break;
    }
    // A Windows library cannot run here; the author may ship a Linux build beside it.
    chosen.linuxBuildName = linuxBuildName(entryName);
    // A build inside the package wins over one in the folder. Its entry name is kept so that
    // loadPlugin can mark that entry as loaded as well.
    if (auto inPackage = linuxBuildInPackage(package, chosen.linuxBuildName)) {
        std::tie(chosen.path, chosen.linuxBuildEntry) = std::move(*inPackage);
        return chosen;
    }
    if (std::optional<std::string> beside =
            linuxBuildBesidePackage(package, chosen.linuxBuildName)) {
        chosen.path = std::move(*beside);
        return chosen;
    }
    chosen.problem = PlugInFileProblem::WindowsWithoutLinuxBuild;
    return chosen;
}

} // namespace tomelet
