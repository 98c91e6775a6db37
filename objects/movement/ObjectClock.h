#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tomelet {

// One pending wake-up: armed only while something is due, so an object that waits for nothing
// costs nothing.
class SingleShotTimer {
public:
    virtual ~SingleShotTimer() = default;
    // The wake-up comes once, after `milliseconds`; a wake-up still pending is replaced.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where animations and timer objects get their timers and the time. The player's clock runs
// on the GUI thread's event loop; tests use a clock they advance by hand.
class ObjectClock {
public:
    virtual ~ObjectClock() = default;
    virtual std::unique_ptr<SingleShotTimer> createTimer(std::function<void()> due) = 0;
    // A millisecond count that only grows; differences of two readings are elapsed times.
    virtual std::int64_t now() const = 0;
};

// The player's clock: single-shot timers of the GUI thread.
ObjectClock& guiObjectClock();

} // namespace tomelet
