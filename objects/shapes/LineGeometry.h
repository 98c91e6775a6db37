#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <array>

namespace tomelet {

// Which ends of a line carry an arrow head.
struct LineArrows {
    bool atStart = false;
    bool atEnd = false;

    bool operator==(const LineArrows&) const = default;
};

// The length of an arrow head along its line, which is also the width of its base.
int arrowLength(int lineWidth);

// The tip (on `tip`) and the two base corners of the arrow head at `tip`, pointing away from
// `other`, the line's other end.
std::array<QPointF, 3> arrowCorners(QPoint tip, QPoint other, int lineWidth);

// The rectangle a line from `start` to `end` occupies in its parent, arrow heads included.
// Points lie on pixel edges: a horizontal line from x 10 to x 110 is 100 pixels long.
QRect lineBounds(QPoint start, QPoint end, int lineWidth, LineArrows arrows);

} // namespace tomelet
