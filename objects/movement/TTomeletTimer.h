#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/movement/ObjectClock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tomelet {

// An invisible object that runs its script at a fixed interval and tells its variable how long
// it has been running. With AutoStart and AutoStop it runs while its page shows.
class TTomeletTimer : public TTomeletObj {
public:
    TTomeletTimer(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletTimer() override;

    // Milliseconds between ticks; 0 never ticks.
    std::uint32_t Interval() const { return interval_; }
    // A negative interval counts by its size.
    void setInterval(std::int64_t milliseconds);
    bool AutoStart() const { return autoStart_; }
    bool AutoStop() const { return autoStop_; }
    bool RunOnce() const { return runOnce_; }
    const std::string& TimerAction() const { return timerAction_; }

    // TimerStart: ticking begins afresh with `milliseconds` (by its size), and the elapsed time
    // counts from now.
    void start(std::int64_t milliseconds);
    // TimerStop.
    void stop();
    // Whether the timer is meant to run, paused or not.
    bool running() const { return running_; }
    // Whether a tick is pending now.
    bool ticking() const { return timer_->isActive(); }

    // A timer that is not running stays as it is.
    void ObjTimerPause(std::string_view resume) override;

    // The player's timers follow the GUI thread's clock; tests give one they advance.
    void setObjectClock(ObjectClock& clock);

    // Never shown, and 32 x 32 whatever the definition says.
    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;
    void setVisible(bool visible) override;
    std::uint32_t handle() const override { return 0; }

    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjPageLeave() override;
    void ObjHostNotify(int code) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;

private:
    void tick();
    // The pending tick, when the timer runs and its interval is not 0.
    void arm();
    void reportElapsed();

    std::uint32_t interval_ = 1000;
    bool autoStart_ = true;
    bool autoStop_ = true;
    bool runOnce_ = false;
    std::string timerAction_;
    bool running_ = false;
    std::int64_t startedAt_ = 0;
    ObjectClock* clock_;
    std::unique_ptr<SingleShotTimer> timer_;
};

} // namespace tomelet
