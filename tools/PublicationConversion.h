#pragma once

#include "tools/Packer.h"

#include <filesystem>

namespace tomelet {

// Packs the publication carried by `program` (a Windows executable with a package appended,
// or any packed publication or bare package) again as `request` asks: the same entries and
// start-up values behind another player, or alone. `request.folder` is ignored. The files
// pass through a private scratch folder that is removed again. Throws PackError.
PackResult convertPublication(const std::filesystem::path& program, PackRequest request);

} // namespace tomelet
