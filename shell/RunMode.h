#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tomelet {

// How the process was asked to run. Only a program file named "*.scr" runs as a screen
// saver; any other name is a normal start whatever its parameters.
enum class RunMode : std::uint8_t {
    Normal = 0,
    Configure = 1,
    ConfigureOwned = 2,
    ScreenSaver = 3,
    Preview = 4,
    ChangePassword = 5,
};

RunMode runModeFor(const std::filesystem::path& programPath,
                   const std::vector<std::string>& parameters);

// The window the preview and password modes are given as their second parameter; 0 when
// there is none or it does not read as a number.
std::uint64_t saverParentWindow(RunMode mode, const std::vector<std::string>& parameters);

inline bool isScreenSaverMode(RunMode mode) {
    return mode != RunMode::Normal;
}

} // namespace tomelet
