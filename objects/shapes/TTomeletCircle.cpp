/*
 * Draws an ellipse inside the object's drawing rectangle, filled and then outlined by the shared
 * shape helpers.
 */
#include "objects/shapes/TTomeletCircle.h"

namespace tomelet {

TTomeletCircle::TTomeletCircle(QWidget* parent, ObjectEnvironment& environment)
    : ShapeObject(parent, ObjectType::Circle, environment) {}

void TTomeletCircle::drawShape(QPainter& painter, const ObjectLook& look) const {
    QPainterPath outline;
    outline.addEllipse(drawingRect(look));
    fillAndOutline(painter, outline, look);
}

} // namespace tomelet
