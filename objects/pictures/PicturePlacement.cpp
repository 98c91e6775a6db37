/*
 * Turns a picture's own size, zoom factor, paint mode, centring and pan into the rectangle it is
 * drawn in. The sizes are worked in 64-bit arithmetic, so a large zoom of a large picture cannot
 * overflow before each side is clamped to a widget's largest side. placePicture computes the
 * zoomed size once; each mode then stretches to the area, fits it with the aspect ratio kept,
 * offsets the zoomed size, or gives a tiled target anchored at the area's top-left. panLimits
 * gives the range that TTomeletPicture clamps its mouse pan to.
 */
#include "objects/pictures/PicturePlacement.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tomelet {
namespace {

// `value` * `numerator` / `denominator` to the nearest integer, for non-negative values.
std::int64_t scaled(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    // Half the denominator is added before dividing, so halves round up: scaled(33, 150, 100)
    // gives (4950 + 50) / 100 = 50.
    return (value * numerator + denominator / 2) / denominator;
}

int sideOf(std::int64_t length) {
    // A side never falls to zero: a one-pixel side at 10 percent gives (10 + 50) / 100 = 0, which
    // becomes 1.
    return int(std::clamp<std::int64_t>(length, 1, QWIDGETSIZE_MAX));
}

QPoint centredOffset(QSize area, QSize size) {
    // Negative when the picture is larger than the area, so a centred oversized picture overhangs
    // evenly on both sides.
    return {(area.width() - size.width()) / 2, (area.height() - size.height()) / 2};
}

PicturePlacement fitted(const PictureLayout& layout, const QRect& area) {
    const QSize size = fittedSize(layout.imageSize, area.size());
    const QPoint offset = layout.centered ? centredOffset(area.size(), size) : QPoint();
    return {QRect(area.topLeft() + offset, size)};
}

PicturePlacement zoomed(const PictureLayout& layout, const QRect& area, QSize size) {
    // The pan moves the picture left and up, so it enters the offset negated; a centred picture
    // ignores the pan.
    const QPoint offset = layout.centered ? centredOffset(area.size(), size) : -layout.pan;
    return {QRect(area.topLeft() + offset, size)};
}

} // namespace

int zoomFactorFrom(std::int32_t percent) {
    // The most negative 32-bit number has no positive counterpart.
    const std::int64_t magnitude =
        std::min<std::int64_t>(std::abs(std::int64_t(percent)), std::numeric_limits<int>::max());
    return int(std::max<std::int64_t>(magnitude, MinimumZoomFactor));
}

QSize zoomedSize(QSize imageSize, int zoomFactor) {
    if (imageSize.isEmpty()) return {};
    return {sideOf(scaled(imageSize.width(), zoomFactor, 100)),
            sideOf(scaled(imageSize.height(), zoomFactor, 100))};
}

QSize fittedSize(QSize imageSize, QSize area) {
    if (imageSize.isEmpty() || area.isEmpty()) return {};
    const std::int64_t width = imageSize.width();
    const std::int64_t height = imageSize.height();
    // Wider than the area in proportion: the width fills it, the height follows.
    if (width * area.height() > height * area.width())
        return {area.width(), sideOf(scaled(height, area.width(), width))};
    // Otherwise the height fills the area; a picture wider in proportion, such as 400x100 in
    // 200x200, went the other way and became 200x50.
    return {sideOf(scaled(width, area.height(), height)), area.height()};
}

PicturePlacement placePicture(const PictureLayout& layout, const QRect& area) {
    if (layout.imageSize.isEmpty() || area.isEmpty()) return {};
    const QSize size = zoomedSize(layout.imageSize, layout.zoomFactor);
    switch (layout.mode) {
    case TPicturePaintModes::pNormal:
        return zoomed(layout, area, size);
    case TPicturePaintModes::pStretch:
        return {area};
    case TPicturePaintModes::pStretchAspect:
        return fitted(layout, area);
    case TPicturePaintModes::pAuto:
        // pAuto shows the zoomed picture as pNormal does until either of its sides exceeds the
        // area, and then fits it as pStretchAspect does.
        if (size.width() > area.width() || size.height() > area.height())
            return fitted(layout, area);
        return zoomed(layout, area, size);
    case TPicturePaintModes::pTile:
        return {QRect(area.topLeft(), size), true};
    case TPicturePaintModes::pTileHorz:
        // Each tile has the zoomed width but the full area height, so the copies run only across
        // and are stretched vertically.
        return {QRect(area.topLeft(), QSize(size.width(), area.height())), true};
    case TPicturePaintModes::pTileVert:
        return {QRect(area.topLeft(), QSize(area.width(), size.height())), true};
    }
    // Reached only for a value outside the enumerators; the empty target means nothing is drawn.
    return {};
}

QPoint panLimits(QSize zoomed, int lineWidth, QSize objectSize) {
    const auto limit = [lineWidth](int shown, int object) {
        // A picture 500 pixels wide with a 2-pixel border in an object 300 wide may pan 500 + 4 -
        // 300 = 204 pixels; a picture smaller than its object gets 0.
        return int(std::clamp<std::int64_t>(
            std::int64_t(shown) + 2 * std::int64_t(lineWidth) - object, 0, QWIDGETSIZE_MAX));
    };
    return {limit(zoomed.width(), objectSize.width()), limit(zoomed.height(), objectSize.height())};
}

} // namespace tomelet
