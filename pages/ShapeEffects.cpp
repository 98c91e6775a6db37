#include "pages/EffectAlgorithms.h"
#include "pages/EffectFrames.h"

#include <QPainterPath>
#include <QRegion>
#include <algorithm>

namespace tomelet {
namespace {

// How far a rectangle growing from the centre moves each edge per frame: the step up and
// down, and sideways as much as keeps the width in proportion.
struct Growth {
    int horizontal;
    int vertical;
};

Growth growthOf(const EffectFrames& f) {
    const int rowsOfSteps = f.height / f.step;
    // An area lower than one step would divide by zero: it opens across the whole width.
    const int horizontal =
        rowsOfSteps == 0 ? std::max(1, f.width) : std::max(1, f.width / rowsOfSteps);
    return {horizontal, f.step};
}

// The rectangle around the area's centre after `count` frames, within `bounds`.
QRect grownRectangle(const EffectFrames& f, const Growth& growth, int count, const QRect& bounds) {
    const int centreX = f.left + f.width / 2;
    const int centreY = f.top + f.height / 2;
    const int boundsRight = bounds.left() + bounds.width();
    const int boundsBottom = bounds.top() + bounds.height();
    return EffectFrames::span(std::max(bounds.left(), centreX - count * growth.horizontal),
                              std::max(bounds.top(), centreY - count * growth.vertical),
                              std::min(boundsRight, centreX + count * growth.horizontal),
                              std::min(boundsBottom, centreY + count * growth.vertical));
}

// Squares of 10 pixels, one more per frame in every lane; odd lanes come from the start, even
// lanes from the end; the lanes are rows or columns.
void weave(EffectFrames& f, bool rows) {
    constexpr int Square = 10;
    const int laneLength = rows ? f.width : f.height;
    const int lastLane = std::max(1, (rows ? f.height : f.width) / Square);
    const int frameCount = std::max(1, (laneLength + Square - 1) / Square);
    for (int index = 0; index < frameCount; ++index) {
        for (int lane = 0; lane <= lastLane; ++lane) {
            const int fromStart = index * Square;
            const int along = lane % 2 == 1 ? fromStart : laneLength - Square - fromStart;
            const int across = lane * Square;
            f.reveal(rows ? QRect(f.left + along, f.top + across, Square, Square)
                          : QRect(f.left + across, f.top + along, Square, Square));
        }
        f.frame(2 * f.speed);
    }
}

} // namespace

void explode(EffectFrames& f) {
    const Growth growth = growthOf(f);
    for (int count = 1;; ++count) {
        const QRect grown = grownRectangle(f, growth, count, f.area());
        f.reveal(grown);
        f.frame(grown, f.speed);
        if (grown == f.area()) return;
    }
}

void implode(EffectFrames& f) {
    const Growth growth = growthOf(f);
    for (int count = 1;; ++count) {
        const QRect inner = EffectFrames::span(
            f.left + count * growth.horizontal, f.top + count * growth.vertical,
            f.right - count * growth.horizontal, f.bottom - count * growth.vertical);
        for (const QRect& part : QRegion(f.area()).subtracted(QRegion(inner)))
            f.reveal(part);
        f.frame(f.speed);
        if (inner.isEmpty()) return;
    }
}

void grow(EffectFrames& f) {
    const Growth growth = growthOf(f);
    for (int count = 1;; ++count) {
        const QRect grown = grownRectangle(f, growth, count, f.area());
        f.stretch(f.newImage(), f.newImage().rect(), grown);
        f.frame(grown, f.speed);
        if (grown == f.area()) return;
    }
}

void circle(EffectFrames& f) {
    const Growth growth = growthOf(f);
    // The ellipse covers the corners only once its box exceeds the area by a quarter.
    const QRect bounds = f.area().adjusted(-f.width / 4, -f.height / 4, f.width / 4, f.height / 4);
    for (int count = 1;; ++count) {
        const QRect grown = grownRectangle(f, growth, count, bounds);
        QPainterPath ellipse;
        ellipse.addEllipse(grown);
        f.reveal(ellipse);
        f.frame(grown, f.speed);
        if (grown == bounds) return;
    }
}

void splitHorizontal(EffectFrames& f) {
    const int spread = (10 - f.speed) / 2 + 4;
    const int centre = f.left + f.width / 2;
    for (int count = 1;; ++count) {
        const QRect band = EffectFrames::span(std::max(f.left, centre - count * spread), f.top,
                                              std::min(f.right, centre + count * spread), f.bottom);
        f.reveal(band);
        f.frame(band, 2 * f.speed);
        if (band == f.area()) return;
    }
}

void splitVertical(EffectFrames& f) {
    const int centre = f.top + f.height / 2;
    for (int count = 1;; ++count) {
        const QRect band = EffectFrames::span(f.left, std::max(f.top, centre - count * f.step),
                                              f.right, std::min(f.bottom, centre + count * f.step));
        f.reveal(band);
        f.frame(band, 2 * f.speed);
        if (band == f.area()) return;
    }
}

void weaveHorizontal(EffectFrames& f) {
    weave(f, true);
}

void weaveVertical(EffectFrames& f) {
    weave(f, false);
}

} // namespace tomelet
