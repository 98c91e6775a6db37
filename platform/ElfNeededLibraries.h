#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tomelet {

// The libraries a 64-bit little-endian ELF file names as needed (DT_NEEDED), in its order.
// None when the file cannot be read, is no such ELF file, or its dynamic section or the
// names lie outside the file; only the headers and those sections are read.
std::optional<std::vector<std::string>> elfNeededLibraries(const std::filesystem::path& file);

// The folders the file's own run path (DT_RUNPATH, else DT_RPATH) names for the libraries
// it needs, $ORIGIN replaced by the file's folder; none when it names none or is unreadable.
std::vector<std::filesystem::path> elfLibraryFolders(const std::filesystem::path& file);

// How many bytes from the start of the file its ELF headers, segments and sections take:
// what follows was appended to the program. None when the file is no such ELF file or names
// parts past its end.
std::optional<std::uint64_t> elfFileExtent(const std::filesystem::path& file);

} // namespace tomelet
