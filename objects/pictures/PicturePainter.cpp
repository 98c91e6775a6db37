#include "objects/pictures/PicturePainter.h"

#include <QBrush>
#include <QTransform>

namespace tomelet {
namespace {

// Only the part of `target` inside `area`, from the matching part of the picture, so a
// picture zoomed far beyond its area costs no more than the area.
void drawClipped(QPainter& painter, const QImage& image, const QRect& target, const QRect& area) {
    const QRect visible = target.intersected(area);
    if (visible.isEmpty()) return;
    const qreal scaleX = qreal(image.width()) / target.width();
    const qreal scaleY = qreal(image.height()) / target.height();
    const QRectF source((visible.left() - target.left()) * scaleX,
                        (visible.top() - target.top()) * scaleY, visible.width() * scaleX,
                        visible.height() * scaleY);
    painter.drawImage(QRectF(visible), image, source);
}

// Tiles no larger than the area are scaled once and laid as a brush; larger ones are few
// enough to draw one by one.
void drawTiles(QPainter& painter, const QImage& image, const QRect& tile, const QRect& area,
               bool smooth) {
    const qint64 tilePixels = qint64(tile.width()) * tile.height();
    if (tilePixels <= qint64(area.width()) * area.height()) {
        const QImage scaled =
            image.size() == tile.size()
                ? image
                : image.scaled(tile.size(), Qt::IgnoreAspectRatio,
                               smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
        QBrush brush(scaled);
        brush.setTransform(QTransform::fromTranslate(tile.left(), tile.top()));
        painter.fillRect(area, brush);
        return;
    }
    for (int top = tile.top(); top <= area.bottom(); top += tile.height())
        for (int left = tile.left(); left <= area.right(); left += tile.width())
            drawClipped(painter, image, QRect(QPoint(left, top), tile.size()), area);
}

} // namespace

void drawPlacedPicture(QPainter& painter, const QImage& image, const PicturePlacement& placement,
                       const QRect& area, const PictureDrawing& drawing) {
    if (image.isNull() || placement.target.isEmpty() || area.isEmpty()) return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setOpacity(drawing.opacity / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, drawing.smooth);
    if (placement.tiled)
        drawTiles(painter, image, placement.target, area, drawing.smooth);
    else
        drawClipped(painter, image, placement.target, area);
    painter.restore();
}

} // namespace tomelet
