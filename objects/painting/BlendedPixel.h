#pragma once

#include "package/PublicationValues.h"

#include <QPainter>
#include <QPoint>

namespace tomelet {

// Lays one pixel of `colour` with `alpha` (0..255) over what the painter's surface holds at
// `point` (the arithmetic of blendPixel). On an image, painted without rotation or scaling, the
// pixel is read and written exactly; other surfaces cannot be read back, so there the pixel is
// composed over them with the equivalent opacity, equal up to rounding.
void drawBlendedPixel(QPainter& painter, QPoint point, int alpha, Colour colour);

} // namespace tomelet
