#pragma once

#include "objects/AnimationClock.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tomelet::testing {

// A clock that moves only when the test advances it; timers that fall due on the way fire in
// the order of their due times, each at its own moment.
class ManualAnimationClock final : public AnimationClock {
public:
    std::unique_ptr<FrameTimer> createTimer(std::function<void()> due) override {
        return std::make_unique<Timer>(*this, std::move(due));
    }

    void advance(std::int64_t milliseconds) {
        const std::int64_t target = now_ + milliseconds;
        while (Timer* next = nextDueBy(target)) {
            now_ = *next->dueAt;
            next->dueAt.reset();
            next->due();
        }
        now_ = target;
    }

    std::int64_t now() const { return now_; }
    // Timers waiting to fire: an idle animation keeps none.
    int activeTimers() const {
        return int(std::count_if(timers_.begin(), timers_.end(),
                                 [](const Timer* timer) { return timer->isActive(); }));
    }

private:
    class Timer final : public FrameTimer {
    public:
        Timer(ManualAnimationClock& clock, std::function<void()> due)
            : clock(clock), due(std::move(due)) {
            clock.timers_.push_back(this);
        }
        ~Timer() override { std::erase(clock.timers_, this); }

        void start(int milliseconds) override { dueAt = clock.now_ + milliseconds; }
        void stop() override { dueAt.reset(); }
        bool isActive() const override { return dueAt.has_value(); }

        ManualAnimationClock& clock;
        std::function<void()> due;
        std::optional<std::int64_t> dueAt;
    };

    Timer* nextDueBy(std::int64_t target) const {
        Timer* next = nullptr;
        for (Timer* timer : timers_)
            if (timer->dueAt && *timer->dueAt <= target && (!next || *timer->dueAt < *next->dueAt))
                next = timer;
        return next;
    }

    std::vector<Timer*> timers_;
    std::int64_t now_ = 0;
};

} // namespace tomelet::testing
