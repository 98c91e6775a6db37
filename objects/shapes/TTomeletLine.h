#pragma once

#include "objects/shapes/LineGeometry.h"
#include "objects/shapes/ShapeObject.h"

namespace tomelet {

// ENDCAPS= bits.
namespace LineEndCapBit {
inline constexpr int StartArrow = 1;
inline constexpr int EndArrow = 512;
} // namespace LineEndCapBit

// A straight line between two points, with an optional arrow head at either end. The object
// is exactly as large as the line and its heads, so it follows the points.
class TTomeletLine : public ShapeObject {
public:
    TTomeletLine(QWidget* parent, ObjectEnvironment& environment);

    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;
    void setLook(const ObjectLook& look) override;

    // In the coordinates of the line's parent.
    void setPoints(QPoint start, QPoint end);
    QPoint startPoint() const { return pos() + start_; }
    QPoint endPoint() const { return pos() + end_; }
    // The box of the two end points in the parent's coordinates, without the pen and the
    // arrow heads: a horizontal line is 0 high.
    QRect segmentBox() const;
    // A move takes the points along; a new size fits the line into the box corner to corner,
    // each end going to the corner nearest to where it was.
    void placeAt(const QRect& geometry) override;
    LineArrows arrows() const { return arrows_; }
    void setArrows(LineArrows arrows);

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void drawShape(QPainter& painter, const ObjectLook& look) const override;

private:
    // Fits the control around the points, given in the parent's coordinates.
    void layOut(QPoint start, QPoint end);

    // Relative to the line's own top-left, so the line moves with it.
    QPoint start_;
    QPoint end_;
    bool hasPoints_ = false;
    LineArrows arrows_;
};

} // namespace tomelet
