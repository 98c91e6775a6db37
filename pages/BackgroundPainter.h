#pragma once

#include "pages/BackgroundLook.h"

#include <QRect>

class QPainter;

namespace tomelet {

class ImageCache;

// Fills `area` as `look` says. A wallpaper comes from `images` without transparency, a
// stretched one decoded at no more than the area's size; one that cannot be loaded (or is
// refused as too large, MaximumPicturePixels) leaves a solid fill.
void paintBackground(QPainter& painter, const QRect& area, const BackgroundLook& look,
                     ImageCache& images);

} // namespace tomelet
