#pragma once

#include "pages/TransitionCall.h"

#include <QImage>
#include <QRect>

class QPainterPath;

namespace tomelet {

// What every built-in effect draws with: the area's edges, the speed rule, and the few ways a
// frame changes the surface. Right and bottom are exclusive, as the effects count them.
class EffectFrames {
public:
    EffectFrames(const TransitionCall& call, EffectTarget& target);

    const int left, top, right, bottom, width, height;
    // 0 (fastest) .. 10.
    const int speed;
    // The distance most effects move per frame.
    const int step;
    const int direction;

    const QRect& area() const { return area_; }
    // The rectangle from (x1, y1) to (x2, y2), right and bottom exclusive; empty when reversed.
    static QRect span(int x1, int y1, int x2, int y2);

    // The new image inside `part`, with the image's top-left at `origin` (normally the area's).
    void reveal(const QRect& part, QPoint origin);
    void reveal(const QRect& part) { reveal(part, area_.topLeft()); }
    void reveal(const QPainterPath& part);
    // `sourcePart` of `image` (in the image's coordinates) stretched into `target`.
    void stretch(const QImage& image, const QRect& sourcePart, const QRect& target);
    // `image` drawn with its top-left at `origin`, clipped to `part`.
    void draw(const QImage& image, QPoint origin, const QRect& part);
    // The new image over the surface with the given opacity (of 255).
    void blend(int opacity);
    // The new image replaces the area's pixels where the 8×8 `pattern` has a 0 bit (one byte
    // per row from the bottom row up, bit 7 the leftmost pixel); elsewhere they stay.
    void combine(const unsigned char (&pattern)[8]);

    // What the area shows now, as a separate image.
    QImage copyOfArea() const;
    const QImage& newImage() const { return newImage_; }

    // Shows `changed` and waits `milliseconds` when that is above 0.
    void frame(const QRect& changed, int milliseconds);
    void frame(int milliseconds) { frame(area_, milliseconds); }
    // The whole new image, shown without a pause.
    void plainCopy();

private:
    EffectTarget& target_;
    QImage& surface_;
    const QImage& newImage_;
    const QRect area_;
};

} // namespace tomelet
