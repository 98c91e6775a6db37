/*
 * Works out where a line and its arrow heads lie in the parent's pixel grid. lineBounds starts
 * from the rectangle of the bare stroke. It then widens that rectangle by the rectangle of each
 * arrow head; the head's three corners come from arrowCorners, and its size comes from
 * arrowLength. Rectangles are built and joined by their edges, so a line of zero length still
 * contributes its position.
 */
#include "objects/shapes/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace tomelet {
namespace {

QRect rectFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The rectangle of the line alone: one-pixel lines lie below or right of their points, wider
// ones are centred on them.
QRect strokeBounds(QPoint start, QPoint end, int lineWidth) {
    // half is at least 1, so a width of 0 or 1 still gets a band two pixels thick. For example,
    // width 5 gives half 2, and a horizontal line at y 40 spans rows 38 to 42.
    const int half = std::max(1, lineWidth / 2);
    const int left = std::min(start.x(), end.x());
    const int right = std::max(start.x(), end.x());
    const int top = std::min(start.y(), end.y());
    const int bottom = std::max(start.y(), end.y());
    const bool horizontal = start.y() == end.y();
    const bool vertical = start.x() == end.x();
    // A one-pixel horizontal line at y 40 gets the band from y 40 to 42, lying below its points
    // rather than centred on them.
    if (lineWidth == 1 && horizontal) return rectFromEdges(left, top, right, top + 2 * half);
    if (lineWidth == 1 && vertical) return rectFromEdges(left, top, left + 2 * half, bottom);
    // Other widths, including 0, are centred; width 0 still gets half 1, so a horizontal line at y
    // 40 spans y 39 to 41.
    if (horizontal) return rectFromEdges(left, top - half, right, top + half);
    if (vertical) return rectFromEdges(left - half, top, left + half, bottom);
    // A slanted line grows by half on every side. Width 6 from (10,10) to (50,30) gives edges 7,
    // 7, 53 and 33.
    return rectFromEdges(left - half, top - half, right + half, bottom + half);
}

QRect arrowBounds(QPoint tip, QPoint other, int lineWidth) {
    // The tip seeds the edges, and each corner is rounded to a whole pixel by toPoint before it
    // widens them.
    int left = tip.x(), right = tip.x(), top = tip.y(), bottom = tip.y();
    for (const QPointF& corner : arrowCorners(tip, other, lineWidth)) {
        const QPoint pixel = corner.toPoint();
        left = std::min(left, pixel.x());
        right = std::max(right, pixel.x());
        top = std::min(top, pixel.y());
        bottom = std::max(bottom, pixel.y());
    }
    return rectFromEdges(left, top, right, bottom);
}

QRect unitedEdges(const QRect& a, const QRect& b) {
    return rectFromEdges(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                         std::max(a.x() + a.width(), b.x() + b.width()),
                         std::max(a.y() + a.height(), b.y() + b.height()));
}

} // namespace

int arrowLength(int lineWidth) {
    // Width 3 gives (3 + 1) * 4 = 16 pixels, while widths 0 and 1 both give 8.
    return (std::max(1, lineWidth) + 1) * 4;
}

std::array<QPointF, 3> arrowCorners(QPoint tip, QPoint other, int lineWidth) {
    const QPointF along = QPointF(tip - other);
    const qreal distance = std::hypot(along.x(), along.y());
    // Both ends on one spot: the head points down, as on a vertical line drawn downwards.
    const QPointF direction = distance > 0 ? along / distance : QPointF(0, 1);
    // across is direction turned a quarter turn, so the two base corners sit symmetrically on
    // either side of the line.
    const QPointF across(-direction.y(), direction.x());
    const qreal length = arrowLength(lineWidth);
    const QPointF baseCentre = QPointF(tip) - direction * length;
    // Tip (0,0), other end (0,-20) and width 1 give direction (0,1), length 8, base centre (0,-8),
    // and base corners (-4,-8) and (4,-8).
    return {QPointF(tip), baseCentre + across * (length / 2), baseCentre - across * (length / 2)};
}

QRect lineBounds(QPoint start, QPoint end, int lineWidth, LineArrows arrows) {
    // United by edges: QRect::united skips empty rectangles, and a line may be 0 pixels long.
    QRect bounds = strokeBounds(start, end, lineWidth);
    // The start's head points away from the end, and the end's head points away from the start, so
    // each call passes its own end as the tip.
    if (arrows.atStart) bounds = unitedEdges(bounds, arrowBounds(start, end, lineWidth));
    if (arrows.atEnd) bounds = unitedEdges(bounds, arrowBounds(end, start, lineWidth));
    return bounds;
}

} // namespace tomelet
