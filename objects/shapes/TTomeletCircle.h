#pragma once

#include "objects/shapes/ShapeObject.h"

namespace tomelet {

// An ellipse filling the object's rectangle.
class TTomeletCircle : public ShapeObject {
public:
    TTomeletCircle(QWidget* parent, ObjectEnvironment& environment);

protected:
    void drawShape(QPainter& painter, const ObjectLook& look) const override;
};

} // namespace tomelet
