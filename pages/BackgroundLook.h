#pragma once

#include "package/PublicationValues.h"

#include <cstdint>
#include <string>

namespace tomelet {

enum class BackgroundStyle : std::int32_t { solid = 0, gradient = 1, wallpaper = 2 };
enum class WallpaperStyle : std::int32_t { tiled = 0, centred = 1, stretched = 2 };

// How a page background fills its page area: what the master background copies from the
// page it is shown on.
struct BackgroundLook {
    BackgroundStyle style = BackgroundStyle::solid;
    Colour colour = 16777215;
    Colour gradientColour1 = 16711680;
    Colour gradientColour2 = 255;
    std::int32_t gradientAngle = 1; // 0 horizontal (colour 1 at the left), 1 vertical (at the top)
    std::string wallpaperFile;
    WallpaperStyle wallpaperStyle = WallpaperStyle::tiled;

    bool operator==(const BackgroundLook&) const = default;
};

} // namespace tomelet
