#pragma once

#include <chrono>

namespace tomelet {

// When a pump that cannot tell cheaply whether the window system has anything for it (Qt's
// event loop) next looks, between a script's lines: once `interval` has passed since it last
// looked, or at the next line when it holds something back. A look costs far more than a
// cheap line, so a loop of such lines is not made to look on every one. The clock is read
// every few lines, and on every line once lines are slow.
class BetweenLinesPace {
public:
    using Clock = std::chrono::steady_clock;

    // How long a script runs between two looks: short enough that input, timers and
    // repaints keep their pace.
    static constexpr Clock::duration DefaultInterval = std::chrono::microseconds(250);

    explicit BetweenLinesPace(Clock::duration interval = DefaultInterval) : interval_(interval) {}

    // Inline: asked before every line.
    bool due() {
        if (heldBack_) return true;
        if (--linesUntilLook_ > 0) return false;
        return lookAtClock();
    }
    // The pump is about to look.
    void looked();
    // The pump holds input or work back for later: the next line looks.
    void holdBack() { heldBack_ = true; }

private:
    bool lookAtClock();

    const Clock::duration interval_;
    bool heldBack_ = false;
    int linesUntilLook_ = 1;
    Clock::time_point lastLook_;
    Clock::time_point nextLook_;
};

} // namespace tomelet
