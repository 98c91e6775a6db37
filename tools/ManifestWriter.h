#pragma once

#include "tools/PackageUnpacker.h"

#include <string>
#include <vector>

namespace tomelet {

// The manifest that packs the extracted files into the same package again: the directory's
// settings and one entry line a file, with its name, source, type, compression and picture
// facts, in package order. Names never hold a double quote (extraction refuses them).
std::string manifestText(const PackageDirectory& directory,
                         const std::vector<ExtractedEntry>& entries);

} // namespace tomelet
