#include "pages/EffectAlgorithms.h"
#include "pages/EffectFrames.h"

#include <algorithm>

namespace tomelet {

// The page turns about the area's middle: first the old half on the turning side folds in
// toward the middle, uncovering the new page beneath it; then the new page's other half
// unfolds from the middle over the old one. Forward turns the right half leftward, back the
// left half rightward. The sleeps shorten while folding in and lengthen while unfolding, so
// the page seems to accelerate and settle.
void pageTurn(EffectFrames& f) {
    const int half = f.width / 2;
    const int middle = f.left + half;
    const int stepWidth = std::max(1, half / (f.speed + 10));
    const QImage old = f.copyOfArea();
    const QImage& fresh = f.newImage();
    const bool forward = f.direction >= 0;
    const QRect turningSide = forward ? EffectFrames::span(middle, f.top, f.right, f.bottom)
                                      : EffectFrames::span(f.left, f.top, middle, f.bottom);
    const QRect otherSide = forward ? EffectFrames::span(f.left, f.top, middle, f.bottom)
                                    : EffectFrames::span(middle, f.top, f.right, f.bottom);
    const QRect oldTurning = turningSide.translated(-f.left, -f.top);
    const QRect newOther = otherSide.translated(-f.left, -f.top);

    int sleep = 2 * (f.speed + 10);
    for (int count = 1;; ++count) {
        const int edge = forward ? std::max(middle, f.right - count * stepWidth)
                                 : std::min(middle, f.left + count * stepWidth);
        const QRect folded = forward ? EffectFrames::span(middle, f.top, edge, f.bottom)
                                     : EffectFrames::span(edge, f.top, middle, f.bottom);
        f.reveal(forward ? EffectFrames::span(edge, f.top, f.right, f.bottom)
                         : EffectFrames::span(f.left, f.top, edge, f.bottom));
        f.stretch(old, oldTurning, folded);
        f.frame(turningSide, sleep);
        if (edge == middle) break;
        sleep -= 2;
    }
    sleep += 2;
    for (int count = 1;; ++count) {
        const int edge = forward ? std::max(f.left, middle - count * stepWidth)
                                 : std::min(f.right, middle + count * stepWidth);
        const QRect unfolded = forward ? EffectFrames::span(edge, f.top, middle, f.bottom)
                                       : EffectFrames::span(middle, f.top, edge, f.bottom);
        f.stretch(fresh, newOther, unfolded);
        f.frame(otherSide, sleep);
        if (edge == (forward ? f.left : f.right)) break;
        sleep += 2;
    }
    f.plainCopy();
}

} // namespace tomelet
