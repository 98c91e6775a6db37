#pragma once

#include <filesystem>

namespace tomelet {

// The program file the user started: the player's own file, or the packed publication whose
// launcher started the player for it. Publications see it as their program ([CommandLine],
// the package, the run mode by its name); the player's modules stay beside the player.
std::filesystem::path runningProgram();

// Set once at start by a player that its publication's launcher started.
void setRunningProgram(const std::filesystem::path& program);

} // namespace tomelet
