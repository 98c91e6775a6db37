#pragma once

#include "package/PublicationValues.h"

#include <cstdint>
#include <string>

namespace tomelet {

enum class BackgroundStyle : std::int32_t { Solid = 0, Gradient = 1, Wallpaper = 2 };
enum class WallpaperStyle : std::int32_t { Tiled = 0, Centred = 1, Stretched = 2 };

// How a page background fills its page area: what the master background copies from the
// page it is shown on.
struct BackgroundLook {
    BackgroundStyle style = BackgroundStyle::Solid;
    Colour colour = 16777215;
    Colour gradientColour1 = 16711680;
    Colour gradientColour2 = 255;
    std::int32_t gradientAngle = 1; // 0 horizontal (colour 1 at the left), 1 vertical (at the top)
    std::string wallpaperFile;
    WallpaperStyle wallpaperStyle = WallpaperStyle::Tiled;

    bool operator==(const BackgroundLook&) const = default;
};

} // namespace tomelet
