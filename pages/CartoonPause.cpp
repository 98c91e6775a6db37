/*
 * Counts nested pauses in one shared atomic that workers read through active(); whichever
 * destructor brings the count back to zero calls the resumed handler, if one is set.
 */
#include "pages/CartoonPause.h"

#include <atomic>

namespace tomelet {
namespace {

std::atomic<int> depth = 0;
std::function<void()>& resumedHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

CartoonPause::CartoonPause() {
    ++depth;
}

CartoonPause::~CartoonPause() {
    if (--depth == 0 && resumedHandler()) resumedHandler()();
}

bool CartoonPause::active() {
    return depth > 0;
}

void CartoonPause::setResumed(std::function<void()> resumed) {
    resumedHandler() = std::move(resumed);
}

} // namespace tomelet
