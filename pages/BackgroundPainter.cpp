/*
 * Fills a page area with a solid colour, a banded gradient or a wallpaper image taken from the
 * image cache. paintBackground chooses by the look's style: gradients are drawn one pixel-wide
 * band at a time from gradientBands, and wallpapers are converted to a QImage before
 * paintWallpaper places them. Any wallpaper that cannot be drawn falls through to the solid fill
 * with the look's colour.
 */
#include "pages/BackgroundPainter.h"

#include "package/imagecache/ImageCache.h"
#include "pages/GradientBands.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>

namespace tomelet {
namespace {

void paintGradient(QPainter& painter, const QRect& area, const BackgroundLook& look) {
    // Angle 0 gives one-pixel columns across the width; any other angle gives rows down the
    // height.
    const bool horizontal = look.gradientAngle == 0;
    // One band per pixel: a 300-wide area at angle 0 gives 300 colours, band k filling the column
    // at left + k.
    const std::vector<Colour> bands = gradientBands(look.gradientColour1, look.gradientColour2,
                                                    horizontal ? area.width() : area.height());
    for (int band = 0; band < int(bands.size()); ++band) {
        const QRect line = horizontal ? QRect(area.left() + band, area.top(), 1, area.height())
                                      : QRect(area.left(), area.top() + band, area.width(), 1);
        painter.fillRect(line, toQColor(bands[std::size_t(band)]));
    }
}

void paintWallpaper(QPainter& painter, const QRect& area, const BackgroundLook& look,
                    const QImage& image) {
    switch (look.wallpaperStyle) {
    case WallpaperStyle::Tiled:
        painter.drawTiledPixmap(area, QPixmap::fromImage(image));
        break;
    case WallpaperStyle::Centred: {
        // The colour goes down first so the margins around an image smaller than the area are
        // painted too.
        painter.fillRect(area, toQColor(look.colour));
        // Halves round toward zero, so an image larger than the area is cut evenly.
        const QPoint origin(area.left() + (area.width() - image.width()) / 2,
                            area.top() + (area.height() - image.height()) / 2);
        // The clip is saved and restored so that cutting a larger image to the area does not
        // change the clip for the painter's later drawing.
        painter.save();
        painter.setClipRect(area);
        painter.drawImage(origin, image);
        painter.restore();
        break;
    }
    case WallpaperStyle::Stretched:
        painter.drawImage(area, image);
        break;
    }
}

} // namespace

void paintBackground(QPainter& painter, const QRect& area, const BackgroundLook& look,
                     ImageCache& images) {
    switch (look.style) {
    case BackgroundStyle::Gradient:
        paintGradient(painter, area, look);
        return;
    case BackgroundStyle::Wallpaper:
        // A stretched wallpaper is shown at the area's size, so a larger picture is decoded
        // no larger than that; tiles and the centred copy show the picture's own size.
        if (std::optional<CachedImage> cached =
                images.GetImage(look.wallpaperFile, nullptr, false, RegionColour::None, -1, -1,
                                look.wallpaperStyle == WallpaperStyle::Stretched
                                    ? ShownSize{area.width(), area.height()}
                                    : ShownSize{})) {
            const QImage image = toQImage(*cached->image, false);
            // A null image falls through to the solid fill rather than leaving the area unpainted.
            if (!image.isNull()) {
                paintWallpaper(painter, area, look, image);
                return;
            }
        }
        // A wallpaper the cache cannot supply breaks out to the solid fill below, like a solid
        // style.
        break;
    case BackgroundStyle::Solid:
        break;
    }
    painter.fillRect(area, toQColor(look.colour));
}

} // namespace tomelet
