#include "pages/EffectAlgorithms.h"
#include "pages/EffectFrames.h"

#include <algorithm>

namespace tomelet {
namespace {

// The new image uncovered strip by strip, from the edge `forward` names (left or top when
// true) to the other, across the width when `across` or down the height.
void wipe(EffectFrames& f, bool across, bool forward) {
    const int low = across ? f.left : f.top;
    const int high = across ? f.right : f.bottom;
    const int end = forward ? high : low;
    for (int edge = forward ? low : high; edge != end;) {
        const int done = edge;
        edge = forward ? std::min(end, edge + f.step) : std::max(end, edge - f.step);
        const int from = std::min(done, edge);
        const int to = std::max(done, edge);
        const QRect strip = across ? EffectFrames::span(from, f.top, to, f.bottom)
                                   : EffectFrames::span(f.left, from, f.right, to);
        f.reveal(strip);
        f.frame(strip, f.speed + 2);
    }
}

// The screen's content of the area moves out toward (towardX, towardY), one of them -1 or 1,
// by a step a frame, and the new image follows it in. The old content is kept aside once, so
// each frame is two copies instead of a scroll and a copy.
void slide(EffectFrames& f, int towardX, int towardY, int pause, bool closingCopy) {
    const QImage old = f.copyOfArea();
    const int length = towardX != 0 ? f.width : f.height;
    const QPoint whole(towardX * f.width, towardY * f.height);
    for (int moved = 0; moved < length;) {
        moved += std::min(f.step, length - moved);
        const QPoint oldOrigin = f.area().topLeft() + QPoint(towardX, towardY) * moved;
        f.draw(old, oldOrigin, f.area());
        f.reveal(f.area(), oldOrigin - whole);
        f.frame(pause);
    }
    if (closingCopy) f.plainCopy();
}

} // namespace

void wipeLeft(EffectFrames& f) {
    wipe(f, true, false);
}

void wipeRight(EffectFrames& f) {
    wipe(f, true, true);
}

void wipeUp(EffectFrames& f) {
    wipe(f, false, false);
}

void wipeDown(EffectFrames& f) {
    wipe(f, false, true);
}

void slideLeft(EffectFrames& f) {
    slide(f, -1, 0, f.speed + 2, false);
}

void slideRight(EffectFrames& f) {
    slide(f, 1, 0, f.speed + 2, true);
}

void slideUp(EffectFrames& f) {
    slide(f, 0, -1, f.speed + 3, true);
}

void slideDown(EffectFrames& f) {
    slide(f, 0, 1, f.speed + 2, true);
}

} // namespace tomelet
