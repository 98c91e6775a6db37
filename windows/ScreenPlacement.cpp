/*
 * Computes screen positions for windows from page coordinates, where -1 centres, and keeps
 * rectangles within a screen area.
 */
#include "windows/ScreenPlacement.h"

#include <algorithm>

namespace tomelet {
namespace {

int centred(int length, int areaStart, int areaLength) {
    return areaStart + (areaLength - length) / 2;
}

} // namespace

QRect placeFloatingWindow(QSize size, int x, int y, QPoint pageOrigin, const QRect& workArea,
                          const QRect& desktop) {
    // Centring uses the work area unless the window is larger than it. A window 1200 wide on a
    // 1000-wide work area and a 1920 desktop centres at 360.
    size = size.boundedTo(desktop.size());
    int left = pageOrigin.x() + x;
    if (x == -1)
        left = size.width() > workArea.width()
                   ? centred(size.width(), desktop.left(), desktop.width())
                   : centred(size.width(), workArea.left(), workArea.width());
    int top = pageOrigin.y() + y;
    if (y == -1)
        top = size.height() > workArea.height()
                  ? centred(size.height(), desktop.top(), desktop.height())
                  : centred(size.height(), workArea.top(), workArea.height());
    // Only the right and bottom edges are held within the desktop.
    left = std::min(left, desktop.left() + desktop.width() - size.width());
    top = std::min(top, desktop.top() + desktop.height() - size.height());
    return {QPoint(left, top), size};
}

// The position is not limited to any area.
QPoint placeFixedWindow(QSize size, int x, int y, QPoint pageOrigin, const QRect& centreArea) {
    return {x == -1 ? centred(size.width(), centreArea.left(), centreArea.width())
                    : pageOrigin.x() + x,
            y == -1 ? centred(size.height(), centreArea.top(), centreArea.height())
                    : pageOrigin.y() + y};
}

// For a work area 800 wide, a rectangle 200 wide at 700 moves to 600; one larger than the area
// aligns with its left or top edge.
QRect keepInWorkArea(QRect rectangle, const QRect& workArea) {
    rectangle.moveLeft(std::max(rectangle.left(), workArea.left()));
    rectangle.moveTop(std::max(rectangle.top(), workArea.top()));
    if (rectangle.right() > workArea.right())
        rectangle.moveLeft(std::max(workArea.left(), workArea.right() + 1 - rectangle.width()));
    if (rectangle.bottom() > workArea.bottom())
        rectangle.moveTop(std::max(workArea.top(), workArea.bottom() + 1 - rectangle.height()));
    return rectangle;
}

} // namespace tomelet
