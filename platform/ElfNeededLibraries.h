#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tomelet {

// The libraries a 64-bit little-endian ELF file names as needed (DT_NEEDED), in its order.
// None when the file cannot be read, is no such ELF file, or its dynamic section or the
// names lie outside the file; only the headers and those sections are read.
std::optional<std::vector<std::string>> elfNeededLibraries(const std::filesystem::path& file);

} // namespace tomelet
