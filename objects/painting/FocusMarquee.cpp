/*
 * Strokes a dotted, unantialiased one-pixel outline, with pen, brush and hint changes kept inside
 * save and restore.
 */
#include "objects/painting/FocusMarquee.h"

#include <QPainter>
#include <QPen>

namespace tomelet {

void paintFocusMarquee(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.save();
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    pen.setDashPattern({1, 1});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // drawRect covers one extra pixel to the right and below.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace tomelet
