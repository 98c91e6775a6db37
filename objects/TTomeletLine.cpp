/*
 * Implements TTomeletLine, a straight line between two points in its parent's coordinates, with
 * optional arrow heads. Setting the points, the arrows or the look calls layOut. layOut sets the
 * widget's geometry from lineBounds, then refreshes the hit area and repaints. drawShape turns the
 * points into widget coordinates, draws the heads, and then draws a line shortened to end at their
 * bases.
 */
#include "objects/TTomeletLine.h"

#include "objects/BorderPen.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <tuple>

namespace tomelet {

TTomeletLine::TTomeletLine(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletShape(parent, ObjectType::Line, environment) {}

void TTomeletLine::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    TTomeletShape::applyDefinition(definition, origin);
    // End points in the definition are relative; the origin turns them into the same coordinates
    // as the object's position.
    if (const auto& points = definition.lineEndPoints)
        setPoints(origin + QPoint(points->x1, points->y1), origin + QPoint(points->x2, points->y2));
}

void TTomeletLine::applyClassKey(PublicationKey key, const std::string& value) {
    if (key != PublicationKey::EndCaps) {
        TTomeletShape::applyClassKey(key, value);
        return;
    }
    // EndCaps is a bit set; a value that cannot be read counts as 0, so no arrows.
    const int bits = readIntegerValue(value).value_or(0);
    setArrows({(bits & LineEndCapBit::StartArrow) != 0, (bits & LineEndCapBit::EndArrow) != 0});
}

void TTomeletLine::setLook(const ObjectLook& look) {
    TTomeletShape::setLook(look);
    // The line width is part of the look and affects the bounds, so the geometry is worked out
    // again.
    layOut();
}

void TTomeletLine::setPoints(QPoint start, QPoint end) {
    start_ = start;
    end_ = end;
    hasPoints_ = true;
    layOut();
}

void TTomeletLine::setArrows(LineArrows arrows) {
    if (arrows == arrows_) return;
    arrows_ = arrows;
    layOut();
}

void TTomeletLine::layOut() {
    // Until its points are known the line keeps the box the publication gave it.
    if (!hasPoints_) return;
    // lineBounds takes the width and the arrows into account, so the widget is large enough for a
    // thick pen or a head.
    setGeometry(lineBounds(start_, end_, look().lineWidth, arrows_));
    updateHitArea();
    update();
}

void TTomeletLine::drawShape(QPainter& painter, const ObjectLook& look) const {
    // start_ and end_ are in parent coordinates; subtracting pos() gives the widget's own
    // coordinates.
    const QPoint start = start_ - pos();
    const QPoint end = end_ - pos();
    // A width of 0 still draws a one-pixel line.
    const int lineWidth = std::max(1, look.lineWidth);
    const bool slanted = start.x() != end.x() && start.y() != end.y();
    painter.save();
    // Horizontal and vertical lines without heads stay aliased, so they keep sharp pixel edges.
    painter.setRenderHint(QPainter::Antialiasing, slanted || arrows_.atStart || arrows_.atEnd);
    ObjectLook stroke = look;
    // A clear or raised style still draws the line, plainly.
    if (borderDashPattern(stroke.lineStyle).isEmpty())
        stroke.lineStyle = TTomeletPenStyle::tlpsSolid;
    // The line stops at the base of a head, so a wide pen's end cannot show past its tip.
    QPointF from(start);
    QPointF to(end);
    const QColor colour = toQColor(rgbColour(look.lineColour));
    // One pass for each end: its tip, the other end that sets the direction, and whether that end
    // has a head.
    for (const auto& [tip, other, shown] :
         {std::tuple{start, end, arrows_.atStart}, std::tuple{end, start, arrows_.atEnd}}) {
        if (!shown) continue;
        const std::array<QPointF, 3> head = arrowCorners(tip, other, lineWidth);
        (tip == start ? from : to) = (head[1] + head[2]) / 2;
        // Heads are filled with no outline, so a wide pen does not make them larger.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({head[0], head[1], head[2]}));
    }
    painter.setPen(shapeOutlinePen(stroke, lineWidth));
    painter.drawLine(from, to);
    // The painter's state is restored for the caller, which may go on drawing with it.
    painter.restore();
}

} // namespace tomelet
