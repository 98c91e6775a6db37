/*
 * Supplies the player's object clock from Qt. Each timer it creates is a single-shot QTimer whose
 * timeout calls the given callback. The time is the milliseconds counted by a QElapsedTimer.
 * guiObjectClock builds one clock on its first call and returns that same clock afterwards.
 */
#include "objects/movement/ObjectClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace tomelet {
namespace {

class GuiSingleShotTimer final : public SingleShotTimer {
public:
    explicit GuiSingleShotTimer(std::function<void()> due) {
        timer_.setSingleShot(true);
        // Timer objects of 10 ms must not drift to the coarse timers' 5 % slack.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(due));
    }

    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class GuiObjectClock final : public ObjectClock {
public:
    // Started on construction, so now() counts from the first call of guiObjectClock and a reading
    // taken at once is about 0.
    GuiObjectClock() { sinceStart_.start(); }

    std::unique_ptr<SingleShotTimer> createTimer(std::function<void()> due) override {
        return std::make_unique<GuiSingleShotTimer>(std::move(due));
    }
    std::int64_t now() const override { return sinceStart_.elapsed(); }

private:
    QElapsedTimer sinceStart_;
};

} // namespace

ObjectClock& guiObjectClock() {
    static GuiObjectClock clock;
    return clock;
}

} // namespace tomelet
