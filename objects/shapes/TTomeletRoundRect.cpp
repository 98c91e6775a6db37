/*
 * Draws a rectangle with rounded corners inside the drawing rectangle, the arcs shrinking when a
 * side is too short for the usual radius.
 */
#include "objects/shapes/TTomeletRoundRect.h"

#include <algorithm>

namespace tomelet {

qreal roundedCornerRadius(const QRectF& rect) {
    // An 80 by 12 rectangle gives min(10, 40, 6) = 6. The outer max keeps a negative size from
    // yielding a negative radius.
    return std::max<qreal>(0, std::min({RoundedCornerRadius, rect.width() / 2, rect.height() / 2}));
}

TTomeletRoundRect::TTomeletRoundRect(QWidget* parent, ObjectEnvironment& environment)
    : ShapeObject(parent, ObjectType::RoundRectangle, environment) {}

void TTomeletRoundRect::drawShape(QPainter& painter, const ObjectLook& look) const {
    const QRectF rect = drawingRect(look);
    const qreal radius = roundedCornerRadius(rect);
    QPainterPath outline;
    outline.addRoundedRect(rect, radius, radius);
    fillAndOutline(painter, outline, look);
}

} // namespace tomelet
