#include "platform/BetweenLinesPace.h"

namespace tomelet {

namespace {

// Lines between two looks at the clock while lines are cheap: reading the clock costs about
// as much as a cheap line.
constexpr int LinesPerLook = 8;

} // namespace

void BetweenLinesPace::looked() {
    heldBack_ = false;
    lastLook_ = Clock::now();
    nextLook_ = lastLook_ + interval_;
    linesUntilLook_ = 1;
}

bool BetweenLinesPace::lookAtClock() {
    const Clock::time_point now = Clock::now();
    // Lines slow enough that a few of them fill a good part of the interval are looked at one
    // by one, so that a slow stretch never runs long without a look.
    linesUntilLook_ = now - lastLook_ > interval_ / (2 * LinesPerLook) ? 1 : LinesPerLook;
    lastLook_ = now;
    return now >= nextLook_;
}

} // namespace tomelet
