#pragma once

#include "services/programs/ForeignWindows.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tomelet {

// The part of the desktop's work area on the monitor that holds the window's centre, or the
// monitor nearest to it: a window centred there stays off the panels and on its monitor.
// The desktop's work area where no monitor is known; the whole monitor where the work area
// leaves nothing of it.
inline WindowGeometry monitorWorkArea(const WindowGeometry& desktop,
                                      const std::vector<WindowGeometry>& monitors,
                                      const WindowGeometry& window) {
    const long x = window.x + window.width / 2;
    const long y = window.y + window.height / 2;
    std::optional<WindowGeometry> nearest;
    long nearestDistance = 0;
    for (const WindowGeometry& monitor : monitors) {
        const long across = std::max({0L, monitor.x - x, x - (monitor.x + monitor.width - 1L)});
        const long down = std::max({0L, monitor.y - y, y - (monitor.y + monitor.height - 1L)});
        const long distance = across * across + down * down;
        if (!nearest || distance < nearestDistance) {
            nearest = monitor;
            nearestDistance = distance;
        }
    }
    if (!nearest) return desktop;
    const int left = std::max(desktop.x, nearest->x);
    const int top = std::max(desktop.y, nearest->y);
    const int right = std::min(desktop.x + desktop.width, nearest->x + nearest->width);
    const int bottom = std::min(desktop.y + desktop.height, nearest->y + nearest->height);
    if (right <= left || bottom <= top) return *nearest;
    return {left, top, right - left, bottom - top};
}

} // namespace tomelet
