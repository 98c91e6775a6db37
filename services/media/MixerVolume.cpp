#include "services/media/MixerVolume.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace tomelet {

MixerVolume::Line MixerVolume::lineOf(std::string_view name) {
    if (equalsIgnoreCase(name, "Wave") || equalsIgnoreCase(name, "Midi")) return Line::Wave;
    for (const char* input : {"Aux", "CD", "LineIn", "Microphone", "DAT", "Auxiliary"})
        if (equalsIgnoreCase(name, input)) return Line::Missing;
    return Line::Speakers;
}

int MixerVolume::level(std::string_view line) const {
    switch (lineOf(line)) {
    case Line::Wave:
        return wave_ / 257;
    case Line::Speakers:
        return speakers_ / 257;
    case Line::Missing:
        break;
    }
    return 0;
}

void MixerVolume::setLevel(std::string_view line, int level) {
    const int value = std::clamp(level, 0, 255) * 257;
    switch (lineOf(line)) {
    case Line::Wave:
        wave_ = value;
        break;
    case Line::Speakers:
        speakers_ = value;
        break;
    case Line::Missing:
        break;
    }
}

double MixerVolume::outputVolume() const {
    return (wave_ / 65535.0) * (speakers_ / 65535.0);
}

} // namespace tomelet
