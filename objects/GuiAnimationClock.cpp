/*
 * Qt timers for animations. guiAnimationClock hands out one shared clock. Its createTimer builds a
 * GuiFrameTimer, which owns its own single-shot QTimer and calls `due` once each time it fires. A
 * caller that wants another frame must call start again.
 */
#include "objects/AnimationClock.h"

#include <QTimer>

namespace tomelet {
namespace {

class GuiFrameTimer final : public FrameTimer {
public:
    explicit GuiFrameTimer(std::function<void()> due) {
        // Single-shot, so one start gives one call of `due`; calling start while the timer runs
        // restarts the wait.
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(due));
    }

    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class GuiAnimationClock final : public AnimationClock {
public:
    std::unique_ptr<FrameTimer> createTimer(std::function<void()> due) override {
        return std::make_unique<GuiFrameTimer>(std::move(due));
    }
};

} // namespace

AnimationClock& guiAnimationClock() {
    // A function-local static: built on the first call, and the same clock on every later call.
    static GuiAnimationClock clock;
    return clock;
}

} // namespace tomelet
