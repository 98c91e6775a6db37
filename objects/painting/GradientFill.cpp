#include "objects/painting/GradientFill.h"

#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {

Colour gradientBandColour(Colour first, Colour second, int band, int bandCount) {
    first = rgbColour(first);
    second = rgbColour(second);
    if (bandCount <= 1) return first;
    Colour colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = (first >> shift) & 0xFF;
        const int to = (second >> shift) & 0xFF;
        colour |= (from + band * (to - from) / (bandCount - 1)) << shift;
    }
    return colour;
}

// Each band k of the original fill covers the rectangle shortened by k at the far edge, so a
// row or column ends up with the colour of the last band that reaches it; painting that colour
// once per row or column gives the same pixels.
void fillGradient(QPainter& painter, const QRect& rect, Colour first, GradientDirection direction,
                  Colour second) {
    if (rect.isEmpty()) return;
    const bool vertical = direction == GradientDirection::Vertical;
    const int bandCount = vertical ? rect.height() : rect.width();
    for (int offset = 0; offset < bandCount; ++offset) {
        const QColor colour =
            toQColor(gradientBandColour(first, second, bandCount - 1 - offset, bandCount));
        if (vertical)
            painter.fillRect(QRect(rect.left(), rect.top() + offset, rect.width(), 1), colour);
        else
            painter.fillRect(QRect(rect.left() + offset, rect.top(), 1, rect.height()), colour);
    }
}

} // namespace tomelet
