/*
 * Greys out a disabled object with a fixed light grey at a fixed opacity, laid either over a whole
 * rectangle or only where a picture has pixels.
 */
#include "objects/painting/DisabledVeil.h"

namespace tomelet {
namespace {

constexpr int VeilOpacity = 165;
const QColor VeilColour(192, 192, 192);

} // namespace

void layDisabledVeil(QPainter& painter, const QRect& area) {
    QColor veil = VeilColour;
    veil.setAlpha(VeilOpacity);
    painter.fillRect(area, veil);
}

void layDisabledVeil(QPainter& painter, const QRect& target, const QImage& picture) {
    QImage veil = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&veil);
        // SourceIn keeps each pixel's alpha but takes the grey's colour, so clear pixels stay
        // clear.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(veil.rect(), VeilColour);
    }
    const qreal opacity = painter.opacity();
    painter.setOpacity(opacity * VeilOpacity / 255.0);
    painter.drawImage(target, veil);
    painter.setOpacity(opacity);
}

} // namespace tomelet
