#include "objects/TTomeletPolygon.h"

#include "objects/BorderPen.h"
#include "objects/PolygonPoints.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace tomelet {

TTomeletPolygon::TTomeletPolygon(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletShape(parent, ObjectType::Polygon, environment) {}

void TTomeletPolygon::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    TTomeletShape::applyDefinition(definition, origin);
    if (points_.empty()) buildOutline();
}

void TTomeletPolygon::applyClassKey(PublicationKey key, const std::string& value) {
    if (key == PublicationKey::Points)
        setPoints(value);
    else
        TTomeletShape::applyClassKey(key, value);
}

void TTomeletPolygon::setPoints(std::string_view text) {
    points_ = readPolygonPoints(text);
    buildOutline();
}

void TTomeletPolygon::ObjPageEnter() {
    buildOutline();
}

void TTomeletPolygon::buildOutline() {
    if (points_.empty())
        points_ = {QPoint(0, 0), QPoint(width(), 0), QPoint(width(), height()),
                   QPoint(0, height())};
    QPolygonF polygon;
    for (const QPoint& point : points_)
        polygon << QPointF(point);
    outline_ = QPainterPath();
    outline_.setFillRule(Qt::OddEvenFill);
    outline_.addPolygon(polygon);
    outline_.closeSubpath();
    // Sized to the far edges rather than to the figure's own width and height, so a figure
    // that does not start at the top-left corner is not cut off.
    const QRectF bounds = outline_.boundingRect();
    resize(std::max(0, static_cast<int>(std::ceil(bounds.right()))),
           std::max(0, static_cast<int>(std::ceil(bounds.bottom()))));
    updateHitArea();
    update();
}

void TTomeletPolygon::drawShape(QPainter& painter, const ObjectLook& look) const {
    fillShape(painter, outline_, look);
    if (!drawsOutline(look)) return;
    // The border lies inside the figure: a pen twice as wide, clipped to the figure.
    QPen pen = shapeOutlinePen(look, 2 * look.lineWidth);
    QVector<qreal> dashes = pen.dashPattern();
    if (pen.style() == Qt::CustomDashLine) {
        for (qreal& length : dashes)
            length /= 2;
        pen.setDashPattern(dashes);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipPath(outline_, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(outline_);
    painter.restore();
}

} // namespace tomelet
