#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tomelet {

// The screen rectangle of a floating window of `size` asked for at page coordinates (x, y),
// -1 centring on that axis: the size is limited to the desktop; a centred axis uses the work
// area of the publication window's monitor, or the whole desktop when the window is larger
// than that work area; the window is then moved left and up until it lies on the desktop.
QRect placeFloatingWindow(QSize size, int x, int y, QPoint pageOrigin, const QRect& workArea,
                          const QRect& desktop);

// The top-left of a window inside the publication window: (x, y) are page coordinates, and
// `pageOrigin` where the page's top-left lies in the window now (scrolled, or centred); -1
// centres the window on `centreArea`.
QPoint placeFixedWindow(QSize size, int x, int y, QPoint pageOrigin, const QRect& centreArea);

// `rectangle` moved into `workArea`: left and top raised to the work area's, then moved left
// and up until the right and bottom edges lie inside, never past the left or top edge.
QRect keepInWorkArea(QRect rectangle, const QRect& workArea);

} // namespace tomelet
