#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tomelet {

// Where one of the player's modules (libraries it loads on first use) or support folders is,
// by its file name: beside the running program (an installed player, the build's own),
// else where the build put it (tests, benchmarks, publications packed in the build folder),
// else in the installed player's folder (a publication packed by the installed packer and
// copied anywhere). `buildPath` when none exists, so loading fails with its own reason.
std::string findProgramModule(std::string_view fileName, const std::string& buildPath);

// The same choice between the given places.
std::string chooseProgramModule(const std::filesystem::path& programFolder,
                                std::string_view fileName, const std::string& buildPath,
                                const std::filesystem::path& installedFolder);

} // namespace tomelet
