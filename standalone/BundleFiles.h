#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tomelet {

// `what` followed by the system's reason for the last failed call (errno).
std::string bundleSystemError(const std::string& what);

// Writes all `count` bytes to `descriptor`, through interrupted and partial writes; a failure
// (a full disk above all) throws BundleError naming `path`.
void writeAllToBundleFile(int descriptor, const char* bytes, std::size_t count,
                          const std::filesystem::path& path);

} // namespace tomelet
