#pragma once

#include "tools/PackingPlan.h"

#include <filesystem>

namespace tomelet {

// Writes to `prefix` what a standalone program starts with: the launcher `launcher`, then the
// bundle of the player beside `playerFolder` with what the planned publication needs of it
// (its text tells which parts). Throws PackError.
void writeStandalonePrefix(const std::filesystem::path& launcher,
                           const std::filesystem::path& playerFolder, const PackingPlan& plan,
                           const std::filesystem::path& prefix);

} // namespace tomelet
