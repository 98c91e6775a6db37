/*
 * Integer colour arithmetic done per channel: system colours are resolved to RGB, each red, green
 * and blue byte pair is combined by its own rule, and the results are repacked red-low.
 */
#include "objects/painting/ColourMixing.h"

#include "pages/ColourNames.h"

#include <algorithm>

namespace tomelet {
namespace {

int channel(Colour colour, int index) {
    return (colour >> (8 * index)) & 0xFF;
}

Colour fromChannels(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}

template <typename Mix> Colour perChannel(Colour first, Colour second, Mix mix) {
    return fromChannels(mix(channel(first, 0), channel(second, 0)),
                        mix(channel(first, 1), channel(second, 1)),
                        mix(channel(first, 2), channel(second, 2)));
}

} // namespace

Colour blendColours(Colour first, Colour second, int share) {
    share = std::clamp(share, 0, 1000);
    // Worked: share 50 uses base 100, so channels 200 and 100 give (10000 + 5000 + 50) / 100 =
    // 150; share 500 with base 1000 gives the same.
    const int base = share < 100 ? 100 : 1000;
    return perChannel(rgbColour(first), rgbColour(second), [&](int one, int two) {
        return (one * share + two * (base - share) + base / 2) / base;
    });
}

Colour lightenColour(Colour colour, int amount) {
    const Colour rgb = rgbColour(colour);
    return perChannel(rgb, rgb, [&](int one, int) { return std::clamp(one + amount, 0, 255); });
}

Colour blendPixel(Colour under, Colour paint, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    // With alpha 255 raised to 256, the old channel's weight 256 - alpha is 0, so paint covers
    // fully.
    if (alpha >= 128) ++alpha;
    return perChannel(rgbColour(paint), rgbColour(under), [&](int fresh, int old) {
        return (fresh * alpha + old * (256 - alpha) + 127) / 256;
    });
}

} // namespace tomelet
