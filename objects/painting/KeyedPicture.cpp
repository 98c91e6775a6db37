/*
 * Turns a bitmap into a QImage whose key-colour pixels are clear, and loads such pictures through
 * the image cache.
 */
#include "objects/painting/KeyedPicture.h"

#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {

QImage keyedPicture(const Bitmap& bitmap, Colour transparentColour) {
    QImage picture = toQImage(bitmap);
    // A bitmap with its own alpha, or no key colour, is returned as converted, untouched.
    if (bitmap.hasAlpha() || transparentColour == RegionColour::None) return picture;
    const Colour key = transparentColour == RegionColour::Own ? bitmap.ownTransparentColour()
                                                              : rgbColour(transparentColour);
    const QRgb keyRgb = toQColor(key).rgb();
    // ARGB32 gives 32-bit QRgb scan lines, so whole pixels compare against the key, alpha
    // included; a match becomes 0, fully clear.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == keyRgb) line[x] = 0;
    }
    return picture;
}

QImage loadKeyedPicture(ImageCache& images, const std::string& file, Colour transparentColour) {
    const std::optional<CachedImage> cached =
        images.GetImage(file, nullptr, false, RegionColour::None, -1, -1);
    if (!cached || !cached->image || cached->image->isEmpty()) return {};
    return keyedPicture(*cached->image, transparentColour);
}

} // namespace tomelet
