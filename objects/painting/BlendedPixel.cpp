/*
 * Draws one pixel of a colour at partial opacity. When the painter targets an image under at most
 * a translation, it reads the pixel back and blends it exactly; otherwise the painter composites
 * it with the matching alpha.
 */
#include "objects/painting/BlendedPixel.h"

#include "objects/painting/ColourMixing.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QImage>
#include <QPaintDevice>

namespace tomelet {
namespace {

// The image under the painter, when the pixel at `point` can be read back from it; `pixel`
// is its place in the image.
const QImage* readableImage(const QPainter& painter, QPoint point, QPoint& pixel) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    // Rotation or scaling would spread one logical pixel over several device pixels, so only
    // identity or translation keeps the one-to-one mapping.
    if (painter.worldTransform().type() > QTransform::TxTranslate) return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    pixel = painter.worldTransform().map(point);
    if (!image->rect().contains(pixel)) return nullptr;
    return image;
}

} // namespace

void drawBlendedPixel(QPainter& painter, QPoint point, int alpha, Colour colour) {
    if (alpha <= 0) return;
    QColor paint;
    QPoint pixel;
    if (const QImage* image = readableImage(painter, point, pixel)) {
        const QColor old = image->pixelColor(pixel);
        // Packs the read pixel red-low and blue-high, the layout blendPixel splits channels from.
        const Colour under = old.red() | old.green() << 8 | old.blue() << 16;
        paint = toQColor(blendPixel(under, colour, alpha));
    } else {
        paint = toQColor(rgbColour(colour));
        // Applies blendPixel's out-of-256 raise, then scales back to 0..255: alpha 200 becomes
        // 201, then (201 x 255 + 128) / 256 = 200.
        const int outOf256 = alpha >= 255 ? 256 : alpha + (alpha >= 128 ? 1 : 0);
        paint.setAlpha((outOf256 * 255 + 128) / 256);
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(point, QSize(1, 1)), paint);
    painter.restore();
}

} // namespace tomelet
