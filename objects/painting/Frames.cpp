/*
 * Paints pixel-exact frames. Straight sides are one-pixel fills, and rounded corners are 3 x 3
 * blocks of per-pixel alpha laid through drawBlendedPixel. drawBox layers a fill, an inner
 * highlight frame and an outer border built from the other two.
 */
#include "objects/painting/Frames.h"

#include "objects/painting/BlendedPixel.h"
#include "objects/painting/ColourMixing.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <array>

namespace tomelet {
namespace {

constexpr Colour White = 0xFFFFFF;

using CornerAlphas = std::array<std::array<int, 3>, 3>; // rows top to bottom

// In each block the diagonal at 200 forms the arc, the outermost corner pixel gets a faint 30, and
// the innermost pixel at 0 is skipped by drawBlendedPixel; the other three blocks mirror this one.
constexpr CornerAlphas TopLeftCorner{{{30, 80, 200}, {80, 200, 60}, {200, 60, 0}}};
constexpr CornerAlphas TopRightCorner{{{200, 80, 30}, {60, 200, 80}, {0, 60, 200}}};
constexpr CornerAlphas BottomLeftCorner{{{200, 60, 0}, {80, 200, 60}, {30, 80, 200}}};
constexpr CornerAlphas BottomRightCorner{{{0, 60, 200}, {60, 200, 80}, {200, 80, 30}}};

void drawCorner(QPainter& painter, QPoint topLeft, const CornerAlphas& alphas, Colour colour) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            drawBlendedPixel(painter, topLeft + QPoint(column, row),
                             alphas[std::size_t(row)][std::size_t(column)], colour);
}

void fillLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
    // A reversed span means the rect is too short for the sides to clear the corners: width 6
    // gives left + 3 > right - 3, so that side is skipped.
    if (from.x() > to.x() || from.y() > to.y()) return;
    // QRect(from, to) includes both end points.
    painter.fillRect(QRect(from, to), colour);
}

void setPixel(QPainter& painter, QPoint point, Colour colour) {
    painter.fillRect(QRect(point, QSize(1, 1)), toQColor(rgbColour(colour)));
}

} // namespace

void draw3DFrame(QPainter& painter, const QRect& rect, Colour topLeft, Colour bottomRight) {
    if (rect.isEmpty()) return;
    const QColor first = toQColor(rgbColour(topLeft));
    const QColor second = toQColor(rgbColour(bottomRight));
    fillLine(painter, rect.topLeft(), rect.bottomLeft(), first);
    fillLine(painter, rect.topLeft(), rect.topRight(), first);
    fillLine(painter, rect.bottomLeft(), rect.bottomRight(), second);
    fillLine(painter, rect.topRight(), rect.bottomRight(), second);
    // Set after all four sides so they overwrite the pixels both colours drew there; 50 is a
    // percentage in blendColours.
    const Colour meeting = blendColours(topLeft, bottomRight, 50);
    setPixel(painter, rect.topRight(), meeting);
    setPixel(painter, rect.bottomLeft(), meeting);
}

void drawRoundedFrame(QPainter& painter, const QRect& rect, Colour colour) {
    if (rect.isEmpty()) return;
    const QColor side = toQColor(rgbColour(colour));
    const int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    fillLine(painter, {left + 3, top}, {right - 3, top}, side);
    fillLine(painter, {left + 3, bottom}, {right - 3, bottom}, side);
    fillLine(painter, {left, top + 3}, {left, bottom - 3}, side);
    fillLine(painter, {right, top + 3}, {right, bottom - 3}, side);
    drawCorner(painter, {left, top}, TopLeftCorner, colour);
    // Blocks start two pixels in from the right or bottom, so their third pixel is the last one
    // covered.
    drawCorner(painter, {right - 2, top}, TopRightCorner, colour);
    drawCorner(painter, {left, bottom - 2}, BottomLeftCorner, colour);
    drawCorner(painter, {right - 2, bottom - 2}, BottomRightCorner, colour);
}

void drawBox(QPainter& painter, const QRect& rect, Colour border, bool rounded, Colour fill) {
    // Two pixels in: inside the highlight ring one pixel in and the border on the edge.
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    if (!inner.isEmpty()) {
        painter.fillRect(inner, toQColor(rgbColour(fill)));
        if (rounded) {
            // Rounded boxes soften three inner corners with 20 per cent of white or of the border
            // mixed into the fill.
            setPixel(painter, inner.topLeft(), blendColours(White, fill, 20));
            setPixel(painter, inner.topRight(), blendColours(border, fill, 20));
            setPixel(painter, inner.bottomLeft(), blendColours(border, fill, 20));
        }
    }
    // Highlight ring one pixel in: top and left 75 per cent white, bottom and right an even mix of
    // border and fill.
    draw3DFrame(painter, rect.adjusted(1, 1, -1, -1), blendColours(White, fill, 75),
                blendColours(border, fill, 50));
    if (rounded)
        drawRoundedFrame(painter, rect, border);
    else
        draw3DFrame(painter, rect, border, border); // one colour: a plain hollow rectangle
}

} // namespace tomelet
