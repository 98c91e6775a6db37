/*
 * Turns an image's non-transparent pixels into a region of one-pixel-high runs, one rectangle for
 * each horizontal stretch with nonzero alpha.
 */
#include "objects/painting/PaintedPixels.h"

#include <vector>

namespace tomelet {

Region paintedPixels(const QImage& image, QPoint offset) {
    if (image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        return paintedPixels(image.convertToFormat(QImage::Format_ARGB32), offset);
    std::vector<Rectangle> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && qAlpha(row[x]) == 0)
                ++x;
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) != 0)
                ++x;
            if (x > start)
                runs.push_back(
                    {offset.x() + start, offset.y() + y, offset.x() + x, offset.y() + y + 1});
        }
    }
    return Region(runs);
}

} // namespace tomelet
