#pragma once

#include "objects/pictures/PicturePlacement.h"

#include <QImage>
#include <QPainter>

namespace tomelet {

struct PictureDrawing {
    int opacity = 255; // 1..255
    bool smooth = false;
};

// Draws `image` where `placement` puts it, scaled to its target, only inside `area`.
void drawPlacedPicture(QPainter& painter, const QImage& image, const PicturePlacement& placement,
                       const QRect& area, const PictureDrawing& drawing);

} // namespace tomelet
