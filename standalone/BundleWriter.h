#pragma once

#include "standalone/BundleFormat.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tomelet {

struct BundleFile {
    std::filesystem::path source; // read as it is; links are followed
    std::string name;             // where it goes, relative, "/" between folders
    bool executable = false;
};

// Appends the bundle of `files` (header and compressed archive) to the end of `output`, which
// must hold the launcher. Returns the archive's digest. Throws BundleError, naming the file
// at fault.
std::string appendBundle(const std::filesystem::path& output, const std::vector<BundleFile>& files);

} // namespace tomelet
