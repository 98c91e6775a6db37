/*
 * Gives the built-in transition effects a small set of drawing operations on the target's surface,
 * each confined to the transition area, plus presenting and pacing frames. The constructor copies
 * the area's edges into public fields and derives speed and step from the call's options, so speed
 * 5 gives a step of 9 pixels. Effects change the surface through reveal, stretch, draw, blend or
 * combine and then call frame to present the changed part and wait.
 */
#include "pages/EffectFrames.h"

#include "pages/EffectSpeed.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdint>

namespace tomelet {

EffectFrames::EffectFrames(const TransitionCall& call, EffectTarget& target)
    : left(call.area.left()), top(call.area.top()), right(call.area.left() + call.area.width()),
      bottom(call.area.top() + call.area.height()), width(call.area.width()),
      height(call.area.height()), speed(effectSpeed(call.options)), step(14 - speed),
      direction(call.direction), target_(target), surface_(target.surface()),
      newImage_(call.newImage), area_(call.area) {}

QRect EffectFrames::span(int x1, int y1, int x2, int y2) {
    // Clamping width and height at zero keeps reversed corners from giving a rectangle with
    // negative size.
    return QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
}

void EffectFrames::reveal(const QRect& part, QPoint origin) {
    draw(newImage_, origin, part);
}

void EffectFrames::reveal(const QPainterPath& part) {
    QPainter painter(&surface_);
    painter.setClipRect(area_);
    // The path is intersected with the area clip, so a shape reaching past the area still draws
    // only inside it.
    painter.setClipPath(part, Qt::IntersectClip);
    // Source composition writes the new pixels outright, alpha included, instead of blending them
    // with the old ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area_.topLeft(), newImage_);
}

void EffectFrames::stretch(const QImage& image, const QRect& sourcePart, const QRect& target) {
    if (target.isEmpty() || sourcePart.isEmpty()) return;
    QPainter painter(&surface_);
    painter.setClipRect(area_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, image, sourcePart);
}

void EffectFrames::draw(const QImage& image, QPoint origin, const QRect& part) {
    const QRect clipped = part.intersected(area_);
    if (clipped.isEmpty()) return;
    QPainter painter(&surface_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle is the clipped part moved into the image's coordinates: with origin
    // (100, 50), a part at (110, 60) reads image pixel (10, 10).
    painter.drawImage(clipped.topLeft(), image, clipped.translated(-origin));
}

void EffectFrames::blend(int opacity) {
    QPainter painter(&surface_);
    painter.setOpacity(opacity / 255.0);
    painter.drawImage(area_.topLeft(), newImage_);
}

void EffectFrames::combine(const unsigned char (&pattern)[8]) {
    // Clipping to the surface keeps scanLine within the image; both images are then read as 32
    // bits per pixel.
    const QRect clipped = area_.intersected(surface_.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        // The pattern starts at the area's corner; its first byte is its bottom row.
        const unsigned bits = pattern[7 - (y - top) % 8];
        // A row pattern of all 1 bits keeps every old pixel, so the row is skipped.
        if (bits == 0xFF) continue;
        auto* line = reinterpret_cast<std::uint32_t*>(surface_.scanLine(y));
        const auto* source =
            reinterpret_cast<const std::uint32_t*>(newImage_.constScanLine(y - top));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (!(bits & (0x80u >> ((x - left) % 8)))) line[x] = source[x - left];
    }
}

QImage EffectFrames::copyOfArea() const {
    return surface_.copy(area_);
}

void EffectFrames::frame(const QRect& changed, int milliseconds) {
    // The presented rectangle is cut to the area, so effects may pass a larger changed rectangle.
    target_.present(changed.intersected(area_));
    if (milliseconds > 0) target_.pause(milliseconds);
}

void EffectFrames::plainCopy() {
    reveal(area_);
    frame(0);
}

} // namespace tomelet
