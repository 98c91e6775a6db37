/*
 * Builds the outline pen for shapes. The border style picks a dash pattern, and the look's colour
 * and the given width set the pen; drawsOutline decides whether any outline is drawn.
 */
#include "objects/painting/BorderPen.h"

#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {

QVector<qreal> borderDashPattern(TTomeletPenStyle style) {
    switch (style) {
    case TTomeletPenStyle::tlpsDash:
        return {3, 1};
    case TTomeletPenStyle::tlpsDot:
        return {1, 1};
    case TTomeletPenStyle::tlpsDashDot:
        return {3, 1, 1, 1};
    case TTomeletPenStyle::tlpsDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    // Every other style gets an empty pattern, which shapeOutlinePen leaves solid.
    default:
        return {};
    }
}

QPen shapeOutlinePen(const ObjectLook& look, int width) {
    QPen pen(toQColor(rgbColour(look.lineColour)), width);
    // Square caps would lengthen each dash by a width and close the gaps.
    pen.setCapStyle(Qt::FlatCap);
    const QVector<qreal> dashes = borderDashPattern(look.lineStyle);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    return pen;
}

bool drawsOutline(const ObjectLook& look) {
    return look.lineWidth > 0 && look.lineStyle != TTomeletPenStyle::tlpsClear;
}

} // namespace tomelet
