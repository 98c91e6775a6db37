#pragma once

#include <cstdint>

namespace tomelet {

struct WindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint&) const = default;
};

// Where WINDOWPOS puts a window of the given size on a work area of the given size: 0..8
// centred and edge placements, 9 and 10 hidden just off the top-left corner (one pixel
// left on the screen). Halves round toward zero; the work area's own offset is not added.
// Any other value centres.
WindowPoint placeWindow(std::int32_t windowPosition, int workWidth, int workHeight, int windowWidth,
                        int windowHeight);

} // namespace tomelet
