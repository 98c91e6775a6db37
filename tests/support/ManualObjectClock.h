#pragma once

#include "objects/movement/ObjectClock.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tomelet::testing {

// A clock that moves only when the test advances it; timers that fall due on the way fire in
// the order of their due times, each at its own moment. Timers may outlive the clock (objects
// die with their page, after the fixture's members).
class ManualObjectClock final : public ObjectClock {
public:
    std::unique_ptr<SingleShotTimer> createTimer(std::function<void()> due) override {
        return std::make_unique<Timer>(state_, std::move(due));
    }

    void advance(std::int64_t milliseconds) {
        const std::int64_t target = state_->now + milliseconds;
        while (Timer* next = nextDueBy(target)) {
            state_->now = *next->dueAt;
            next->dueAt.reset();
            next->due();
        }
        state_->now = target;
    }

    std::int64_t now() const override { return state_->now; }
    // Timers waiting to fire: an idle animation keeps none.
    int activeTimers() const {
        return int(std::count_if(state_->timers.begin(), state_->timers.end(),
                                 [](const Timer* timer) { return timer->isActive(); }));
    }

private:
    class Timer;
    struct State {
        std::int64_t now = 0;
        std::vector<Timer*> timers;
    };

    class Timer final : public SingleShotTimer {
    public:
        Timer(std::shared_ptr<State> state, std::function<void()> due)
            : state(std::move(state)), due(std::move(due)) {
            this->state->timers.push_back(this);
        }
        ~Timer() override { std::erase(state->timers, this); }

        void start(int milliseconds) override { dueAt = state->now + milliseconds; }
        void stop() override { dueAt.reset(); }
        bool isActive() const override { return dueAt.has_value(); }

        std::shared_ptr<State> state;
        std::function<void()> due;
        std::optional<std::int64_t> dueAt;
    };

    Timer* nextDueBy(std::int64_t target) const {
        Timer* next = nullptr;
        for (Timer* timer : state_->timers)
            if (timer->dueAt && *timer->dueAt <= target && (!next || *timer->dueAt < *next->dueAt))
                next = timer;
        return next;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tomelet::testing
