#pragma once

#include <algorithm>
#include <cmath>

namespace tomelet {

// RTF measures in twips (1/1440 inch); documents here lay out in pixels at the 96 pixels per
// inch publications were made for, so 15 twips make a pixel.
inline constexpr double TwipsPerPixel = 15.0;
// Lengths past 22 inches (the largest page RTF writers know) are taken as that: hostile
// numbers never reach the layout.
inline constexpr int MaximumTwips = 31680;

inline double pixelsFromTwips(int twips) {
    return std::clamp(twips, -MaximumTwips, MaximumTwips) / TwipsPerPixel;
}

inline int twipsFromPixels(double pixels) {
    return int(std::lround(
        std::clamp(pixels * TwipsPerPixel, double(-MaximumTwips), double(MaximumTwips))));
}

} // namespace tomelet
