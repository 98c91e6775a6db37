/*
 * Maps track bar values to thumb positions and back, linearly over the travel that is left after
 * the thumb's own length. Vertical bars measure from the bottom.
 */
#include "objects/inputs/TrackBarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tomelet {
namespace {

// Halves go to the even neighbour.
std::int64_t rounded(double value) {
    return std::int64_t(std::nearbyint(value));
}

} // namespace

QRect TrackBarGeometry::trackRect() const {
    if (vertical()) return {(size.width() - track.width()) / 2, 0, track.width(), size.height()};
    return {0, (size.height() - track.height()) / 2, size.width(), track.height()};
}

QRect TrackBarGeometry::thumbRect(int value) const {
    // An empty range puts the thumb at the start rather than dividing by nothing.
    const double range = maximum == minimum ? 1 : double(maximum) - minimum;
    const double share = (double(value) - minimum) / range;
    if (vertical()) {
        const std::int64_t bottom =
            size.height() - rounded(share * (size.height() - thumb.height()));
        return {0, int(bottom - thumb.height()), size.width(), thumb.height()};
    }
    return {int(rounded(share * (size.width() - thumb.width()))), 0, thumb.width(), size.height()};
}

int TrackBarGeometry::valueAtThumbEdge(int edge) const {
    const int travel = vertical() ? size.height() - thumb.height() : size.width() - thumb.width();
    // std::max stops a thumb as long as the bar from causing a division by zero. The final clamp
    // catches an edge before the start or past the travel. With travel 100 and range 0 to 100,
    // edge 25 gives 25 horizontally and 100 - 25 = 75 vertically.
    const double share = double(edge) / std::max(1, travel);
    const double range = double(maximum) - minimum;
    const std::int64_t value =
        vertical() ? maximum - rounded(share * range) : minimum + rounded(share * range);
    return int(std::max<std::int64_t>(minimum, std::min<std::int64_t>(maximum, value)));
}

} // namespace tomelet
