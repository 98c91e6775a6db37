#include "platform/qt/QtBitmap.h"

#include <cstring>

namespace tomelet {

QImage toQImage(const Bitmap& bitmap, bool keepTransparency) {
    const bool alpha = keepTransparency && bitmap.hasAlpha();
    if (bitmap.isEmpty()) return {};
    QImage image(bitmap.width(), bitmap.height(),
                 alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.row(y), std::size_t(bitmap.width()) * 4);
        if (!alpha) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < bitmap.width(); ++x)
                line[x * 4 + 3] = 0xFF;
        }
    }
    return image;
}

} // namespace tomelet
