#pragma once

#include <functional>
#include <memory>

namespace tomelet {

// One pending wake-up of an animation: armed for the delay of the frame on show, so an
// animation that is stopped, paused or has one frame costs nothing while it waits.
class FrameTimer {
public:
    virtual ~FrameTimer() = default;
    // The wake-up comes once, after `milliseconds`; a wake-up still pending is replaced.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where animations get their timers. The player's clock runs on the GUI thread's event loop;
// tests use a clock they advance by hand.
class AnimationClock {
public:
    virtual ~AnimationClock() = default;
    virtual std::unique_ptr<FrameTimer> createTimer(std::function<void()> due) = 0;
};

// The player's clock: single-shot timers of the GUI thread.
AnimationClock& guiAnimationClock();

} // namespace tomelet
