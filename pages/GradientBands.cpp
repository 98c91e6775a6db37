/*
 * Builds per-pixel gradient colours by stepping floating-point channels from the start colour
 * toward the end, with one step size for all channels taken from the largest channel difference.
 */
#include "pages/GradientBands.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tomelet {
namespace {

std::array<int, 3> channels(Colour colour) {
    return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
}

} // namespace

std::vector<Colour> gradientBands(Colour from, Colour to, int bandCount) {
    if (bandCount <= 0) return {};
    const std::array<int, 3> start = channels(from);
    const std::array<int, 3> end = channels(to);
    int steps = 0;
    for (int channel = 0; channel < 3; ++channel)
        steps = std::max(steps, std::abs(end[channel] - start[channel]));
    // With no difference in any channel every band is the start colour, minus any bits above the
    // three bytes.
    if (steps == 0) return std::vector<Colour>(std::size_t(bandCount), from & 0xFFFFFF);

    // From black to 0x0000FF over 4 bands: steps is 255, step 63.75, and red is packed as 0, 63,
    // 127, 191 after truncation.
    const double step = double(steps) / double(bandCount);
    std::array<double, 3> current = {double(start[0]), double(start[1]), double(start[2])};
    std::vector<Colour> bands;
    bands.reserve(std::size_t(bandCount));
    for (int band = 0; band < bandCount; ++band) {
        bands.push_back(int(current[0]) | (int(current[1]) << 8) | (int(current[2]) << 16));
        for (int channel = 0; channel < 3; ++channel) {
            if (current[channel] < end[channel])
                current[channel] += step;
            else if (current[channel] > end[channel])
                current[channel] -= step;
            // The clamp keeps an overshoot below 0 or above 255 from spilling into a neighbouring
            // byte when packed.
            current[channel] = std::clamp(current[channel], 0.0, 255.0);
        }
    }
    return bands;
}

} // namespace tomelet
