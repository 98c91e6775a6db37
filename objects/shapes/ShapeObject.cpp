/*
 * Provides shared drawing and hit testing for figure objects. Each subclass's drawShape paints
 * through fillShape or fillAndOutline, usually inside drawingRect, and paintContent calls it with
 * the current look. updateHitArea draws the same figure again as a solid silhouette into an image
 * and turns its painted pixels into the widget mask. For this reason it reruns when the look or
 * size changes, or when a move changes how the parent clips the widget.
 */
#include "objects/shapes/ShapeObject.h"

#include "objects/painting/BorderPen.h"
#include "objects/painting/FillPatterns.h"
#include "objects/painting/PaintedPixels.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtRegion.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace tomelet {

void ShapeObject::setLook(const ObjectLook& look) {
    // The base runs first so that look() already returns the new look when the silhouette is
    // redrawn.
    TTomeletObj::setLook(look);
    updateHitArea();
}

void ShapeObject::fillShape(QPainter& painter, const QPainterPath& outline,
                            const ObjectLook& look) const {
    if (look.fillPattern == ObjectLook::HollowFill) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QColor fill = toQColor(rgbColour(look.fillColour));
    if (look.hasHatchPattern()) {
        // Pattern tiles start at the window's origin, as those of rectangles do.
        painter.setBrushOrigin(-mapTo(window(), QPoint(0, 0)));
        painter.setBrush(fillPatternBrush(look.fillPattern, fill, look.transparent));
    } else {
        painter.setBrush(fill);
    }
    painter.drawPath(outline);
    painter.restore();
}

void ShapeObject::fillAndOutline(QPainter& painter, const QPainterPath& outline,
                                 const ObjectLook& look) const {
    fillShape(painter, outline, look);
    if (!drawsOutline(look)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(shapeOutlinePen(look, look.lineWidth));
    painter.drawPath(outline);
    painter.restore();
}

QRectF ShapeObject::drawingRect(const ObjectLook& look) const {
    // A 100 by 60 widget with line width 4 gives (0,0, 99,59), inset by 2 to (2,2) with size 95 by
    // 55.
    QRectF rect(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
    // A clear style draws no border, so the full rectangle is kept even for wide lines.
    if (look.lineWidth > 1 && look.lineStyle != TTomeletPenStyle::tlpsClear) {
        const int inset = look.lineWidth / 2;
        rect.adjust(inset, inset, -inset, -inset);
    }
    return rect;
}

void ShapeObject::paintContent(QPainter& painter) {
    drawShape(painter, look());
}

void ShapeObject::resizeEvent(QResizeEvent* event) {
    TTomeletObj::resizeEvent(event);
    updateHitArea();
}

void ShapeObject::moveEvent(QMoveEvent* event) {
    TTomeletObj::moveEvent(event);
    // A move within the parent leaves the mask unchanged. The area is rebuilt only when the widget
    // now reaches past the parent, or when the last mask was clipped.
    const bool clipped = parentWidget() && !parentWidget()->rect().contains(geometry());
    if (clipped || hitAreaClipped_) updateHitArea();
}

void ShapeObject::updateHitArea() {
    // Only the part inside the holder can be clicked, and a figure far larger than the page
    // must not cost a picture of its whole size.
    QRect area = rect();
    // The parent's rectangle is shifted by -pos() to bring it into this widget's own coordinates
    // before the two are intersected.
    if (parentWidget()) area &= parentWidget()->rect().translated(-pos());
    hitAreaClipped_ = area != rect();
    // When no part lies inside the parent, the existing mask stays as it was.
    if (area.isEmpty()) return;
    // A hollow figure still takes clicks inside it: it is the figure that counts, not its ink.
    ObjectLook silhouette = look();
    // A solid fill paints the interior too; the hollow look would leave only the border taking
    // clicks.
    silhouette.fillPattern = ObjectLook::SolidFill;
    silhouette.fillColour = 0;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    drawShape(painter, silhouette);
    painter.end();
    // The area's top-left is passed along with the image so that the region can be placed in the
    // widget's coordinates rather than the image's.
    const Region painted = paintedPixels(image, area.topLeft());
    // With no painted pixel at all, clearMask lets the whole rectangle take the mouse again.
    if (painted.isEmpty())
        clearMask();
    else
        setMask(toQRegion(painted));
}

} // namespace tomelet
