#pragma once

#include "objects/shapes/ShapeObject.h"

namespace tomelet {

// The corners of a rounded rectangle are arcs of this radius where the sides are long enough.
inline constexpr qreal RoundedCornerRadius = 10;

// The radius of the corner arcs of `rect`: short sides shrink it, so that an arc never takes
// more than half of a side.
qreal roundedCornerRadius(const QRectF& rect);

// A rectangle with rounded corners, the page showing outside the arcs.
class TTomeletRoundRect : public ShapeObject {
public:
    TTomeletRoundRect(QWidget* parent, ObjectEnvironment& environment);

protected:
    void drawShape(QPainter& painter, const ObjectLook& look) const override;
};

} // namespace tomelet
