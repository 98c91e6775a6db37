#pragma once

#include "package/PackageFormat.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tomelet {

// The package's directory and entries, read by the player's own reader, so a package the
// player refuses is refused here too. Entries in the order they are stored. Throws
// PackError.
struct PackageContents {
    PackageDirectory directory;
    std::vector<LibRec> entries;
    std::uintmax_t fileSize = 0;
};
PackageContents readPackageContents(const std::filesystem::path& package);

// Where an entry's data goes, relative to the folder it is extracted into: the "/"-separated
// path the packer would read it from by default (an "embedded:" or drive-letter name by its
// file name only). Throws PackError for a name that could write outside the folder: one
// with a ".." part, a name from the root ("/", "\", "\\server"), control characters or
// double quotes, or none left once mapped.
std::filesystem::path extractedPath(std::string_view entryName);

struct ExtractedEntry {
    LibRec entry;
    std::filesystem::path path; // relative to the folder
};

// Writes every entry of the package (a player executable or a bare package) under `folder`,
// creating it when missing, and the package.manifest that packs them into the same package
// again. Every name, every entry's bounds and every target is checked
// before the first byte is written: a hostile or damaged directory writes nothing, and an
// existing file is never replaced. A file whose data turns out damaged is removed again.
// Throws PackError.
std::vector<ExtractedEntry> extractPackage(const std::filesystem::path& package,
                                           const std::filesystem::path& folder);

} // namespace tomelet
