#pragma once

#include "objects/TTomeletShape.h"

#include <QPainterPath>
#include <string_view>
#include <vector>

namespace tomelet {

// A closed figure through a list of points; without points, a rectangle over the object.
// Only the figure takes the mouse, so hovering and clicks outside it reach what lies below.
class TTomeletPolygon : public TTomeletShape {
public:
    TTomeletPolygon(QWidget* parent, ObjectEnvironment& environment);

    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;
    // Text in the POINTS= form; a new list replaces the old one.
    void setPoints(std::string_view text);
    const std::vector<QPoint>& points() const { return points_; }

    void ObjPageEnter() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void drawShape(QPainter& painter, const ObjectLook& look) const override;

private:
    // The figure through the points; the object takes the size that reaches its far edges.
    void buildOutline();

    std::vector<QPoint> points_;
    QPainterPath outline_;
};

} // namespace tomelet
