#pragma once

#include <cstdint>
#include <string_view>

namespace tomelet {

// The mixer lines GetVolume and SetVolume reach. The desktop's own mixer stays the user's:
// "Wave" (and "Midi", which is the wave output on current systems) and the speakers are the
// player's own output volume, whose product is what the player sounds at; the input lines
// ("Aux", "CD", "LineIn", "Microphone", "DAT", "Auxiliary") do not exist here.
class MixerVolume {
public:
    // 0..255, 0 for a line that does not exist.
    int level(std::string_view line) const;
    // `level` clamped to 0..255; nothing for a line that does not exist.
    void setLevel(std::string_view line, int level);
    // 0..1: what the player's output is scaled by.
    double outputVolume() const;

private:
    enum class Line : std::uint8_t { Wave, Speakers, Missing };
    static Line lineOf(std::string_view name);

    // Channel values as a mixer keeps them, 0..65535.
    int wave_ = 65535;
    int speakers_ = 65535;
};

} // namespace tomelet
