/*
 * Builds the colour table entry by entry as ';' ends each one. Channels are clamped to 0..255, and
 * each entry starts as black with no channel given.
 */
#include "objects/text/richtext/RtfColourTable.h"

#include <algorithm>

namespace tomelet {
namespace {

constexpr std::size_t MaximumColours = 4096;

int channel(int value) {
    return std::clamp(value, 0, 255);
}

} // namespace

void RtfColourTable::setRed(int value) {
    red_ = channel(value);
    given_ = true;
}

void RtfColourTable::setGreen(int value) {
    green_ = channel(value);
    given_ = true;
}

void RtfColourTable::setBlue(int value) {
    blue_ = channel(value);
    given_ = true;
}

void RtfColourTable::endEntry() {
    // Entries past 4096 are dropped, and their indexes read as no colour. The reset below still
    // runs, so the next entry starts fresh.
    if (colours_.size() < MaximumColours) {
        colours_.push_back(given_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                  : std::nullopt);
    }
    red_ = green_ = blue_ = 0;
    given_ = false;
}

std::optional<QColor> RtfColourTable::colour(int index) const {
    if (index < 0 || std::size_t(index) >= colours_.size()) return std::nullopt;
    return colours_[std::size_t(index)];
}

} // namespace tomelet
