/*
 * Implements a line object whose widget is sized to enclose just its segment and arrow heads. The
 * end points are stored relative to the widget. setPoints, setLook and setArrows all go through
 * layOut, which recomputes the bounds with lineBounds, moves the widget and rebuilds the hit area.
 * drawShape paints each arrow head as a filled triangle and ends the stroke at the head's base.
 */
#include "objects/shapes/TTomeletLine.h"

#include "objects/painting/BorderPen.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cstdlib>

namespace tomelet {

TTomeletLine::TTomeletLine(QWidget* parent, ObjectEnvironment& environment)
    : ShapeObject(parent, ObjectType::Line, environment) {}

void TTomeletLine::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    ShapeObject::applyDefinition(definition, origin);
    // The definition's points are relative to origin, which turns them into the parent's
    // coordinates.
    if (const auto& points = definition.lineEndPoints)
        setPoints(origin + QPoint(points->x1, points->y1), origin + QPoint(points->x2, points->y2));
}

void TTomeletLine::applyClassKey(PublicationKey key, const std::string& value) {
    if (key != PublicationKey::EndCaps) {
        ShapeObject::applyClassKey(key, value);
        return;
    }
    // Bit 1 puts a head at the start and bit 512 one at the end, so 513 gives both. A value that
    // is not a number gives neither.
    const int bits = readIntegerValue(value).value_or(0);
    setArrows({(bits & LineEndCapBit::StartArrow) != 0, (bits & LineEndCapBit::EndArrow) != 0});
}

void TTomeletLine::setLook(const ObjectLook& look) {
    ShapeObject::setLook(look);
    // Until its points are known the line keeps the box the publication gave it.
    if (hasPoints_) layOut(startPoint(), endPoint());
}

void TTomeletLine::setPoints(QPoint start, QPoint end) {
    hasPoints_ = true;
    layOut(start, end);
}

QRect TTomeletLine::segmentBox() const {
    const QPoint start = startPoint();
    const QPoint end = endPoint();
    return QRect(std::min(start.x(), end.x()), std::min(start.y(), end.y()),
                 std::abs(end.x() - start.x()), std::abs(end.y() - start.y()));
}

void TTomeletLine::setArrows(LineArrows arrows) {
    if (arrows == arrows_) return;
    arrows_ = arrows;
    if (hasPoints_) layOut(startPoint(), endPoint());
}

void TTomeletLine::placeAt(const QRect& geometry) {
    // Before the points are known, or when only the position changes, the widget is simply moved,
    // and start_ and end_ move with it because they are relative.
    if (!hasPoints_ || geometry.size() == size()) {
        setGeometry(geometry);
        return;
    }
    // Each end's side is judged by comparing twice its coordinate with the size. Start x 30 in a
    // 100-wide widget counts as left.
    const bool startLeft = 2 * start_.x() < width();
    const bool startTop = 2 * start_.y() < height();
    const int left = geometry.left();
    const int right = left + geometry.width();
    const int top = geometry.top();
    const int bottom = top + geometry.height();
    // Start (90,5) in a 100 by 50 widget, placed at (0,0) with size 200 by 80, counts as right and
    // top. It becomes (200,0), and the end becomes (0,80).
    setPoints({startLeft ? left : right, startTop ? top : bottom},
              {startLeft ? right : left, startTop ? bottom : top});
}

void TTomeletLine::layOut(QPoint start, QPoint end) {
    const QRect bounds = lineBounds(start, end, look().lineWidth, arrows_);
    // Subtracting the bounds' top-left makes the points relative, so the later setGeometry keeps
    // them on the same parent pixels.
    start_ = start - bounds.topLeft();
    end_ = end - bounds.topLeft();
    setGeometry(bounds);
    updateHitArea();
    update();
}

void TTomeletLine::drawShape(QPainter& painter, const ObjectLook& look) const {
    // Width 0 is drawn as 1, matching what arrowLength does with it.
    const int lineWidth = std::max(1, look.lineWidth);
    const bool slanted = start_.x() != end_.x() && start_.y() != end_.y();
    painter.save();
    // Only slanted lines and heads are antialiased, so horizontal and vertical lines stay sharp on
    // their pixel rows.
    painter.setRenderHint(QPainter::Antialiasing, slanted || arrows_.atStart || arrows_.atEnd);
    ObjectLook stroke = look;
    // A clear or raised style still draws the line, plainly.
    if (borderDashPattern(stroke.lineStyle).isEmpty())
        stroke.lineStyle = TTomeletPenStyle::tlpsSolid;
    // The line stops at the base of a head, so a wide pen's end cannot show past its tip.
    QPointF from(start_);
    QPointF to(end_);
    struct End {
        QPoint tip;
        QPoint other;
        bool arrow;
        QPointF& lineEnd;
    };
    const QColor colour = toQColor(rgbColour(look.lineColour));
    for (const End& each :
         {End{start_, end_, arrows_.atStart, from}, End{end_, start_, arrows_.atEnd, to}}) {
        if (!each.arrow) continue;
        const std::array<QPointF, 3> head = arrowCorners(each.tip, each.other, lineWidth);
        // lineEnd refers to from or to, so the stroke is shortened to the midpoint of the head's
        // base.
        each.lineEnd = (head[1] + head[2]) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({head[0], head[1], head[2]}));
    }
    painter.setPen(shapeOutlinePen(stroke, lineWidth));
    painter.drawLine(from, to);
    painter.restore();
}

} // namespace tomelet
