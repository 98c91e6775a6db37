#pragma once

#include "package/PublicationValues.h"

#include <QPainter>
#include <QRect>

namespace tomelet {

enum class GradientDirection { Horizontal, Vertical };

// The colour of band `band` (0 .. bandCount - 1) of a gradient: per channel, first + band x
// (second - first) div (bandCount - 1), the division truncating; a single band is `first`.
Colour gradientBandColour(Colour first, Colour second, int band, int bandCount);

// Fills `rect` from `first` at its bottom row (vertical) or right column (horizontal) to
// `second` at its top row or left column, one band a row or column.
void fillGradient(QPainter& painter, const QRect& rect, Colour first, GradientDirection direction,
                  Colour second);

} // namespace tomelet
