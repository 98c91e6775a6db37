#include "objects/movement/TTomeletTimer.h"

#include "engine/VariableStore.h"

#include <QPointer>
#include <algorithm>
#include <limits>

namespace tomelet {
namespace {

constexpr QSize TimerSize(32, 32);

std::uint32_t intervalBySize(std::int64_t milliseconds) {
    const std::int64_t size = milliseconds < 0 ? -milliseconds : milliseconds;
    return std::uint32_t(std::min<std::int64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

TTomeletTimer::TTomeletTimer(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletObj(parent, ObjectType::Timer, environment), clock_(&guiObjectClock()),
      timer_(clock_->createTimer([this] { tick(); })) {
    TTomeletObj::setVisible(false);
}

TTomeletTimer::~TTomeletTimer() = default;

void TTomeletTimer::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::Interval:
        if (const auto interval = readIntegerValue(value)) setInterval(*interval);
        return;
    case PublicationKey::AutoStart:
        autoStart_ = readBooleanValue(value);
        return;
    case PublicationKey::AutoStop:
        autoStop_ = readBooleanValue(value);
        return;
    case PublicationKey::RunOnce:
        runOnce_ = readBooleanValue(value);
        return;
    case PublicationKey::Action:
        timerAction_ = value;
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

void TTomeletTimer::setInterval(std::int64_t milliseconds) {
    interval_ = intervalBySize(milliseconds);
}

void TTomeletTimer::setObjectClock(ObjectClock& clock) {
    const bool wasTicking = ticking();
    clock_ = &clock;
    timer_ = clock_->createTimer([this] { tick(); });
    startedAt_ = clock_->now();
    if (wasTicking) arm();
}

void TTomeletTimer::setVisible(bool) {
    TTomeletObj::setVisible(false);
}

void TTomeletTimer::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    TTomeletObj::applyDefinition(definition, origin);
    resize(TimerSize);
}

void TTomeletTimer::start(std::int64_t milliseconds) {
    timer_->stop();
    setInterval(milliseconds);
    startedAt_ = clock_->now();
    running_ = true;
    arm();
    reportElapsed();
}

void TTomeletTimer::stop() {
    timer_->stop();
    running_ = false;
    reportElapsed();
}

void TTomeletTimer::arm() {
    // An interval of 0 never ticks, rather than ticking at every turn of the event loop.
    if (!running_ || interval_ == 0) return;
    timer_->start(int(std::min<std::uint32_t>(interval_, std::numeric_limits<int>::max())));
}

void TTomeletTimer::tick() {
    // No tick is pending while the script runs, so ticks never pile up behind a slow one.
    timer_->stop();
    if (runOnce_) running_ = false;
    reportElapsed();
    if (!timerAction_.empty()) {
        // The script may close the publication, and this timer with it.
        const QPointer<TTomeletTimer> alive(this);
        environment().runObjectScript(timerAction_, 0, ObjectSource::TimerFired, int(ObjType()),
                                      name());
        if (!alive) return;
    }
    // TimerStop inside the script, or RunOnce, ends the ticking here.
    if (running_) arm();
}

void TTomeletTimer::reportElapsed() {
    if (varName().empty()) return;
    environment().variables().SetVariable(varName(), std::to_string(clock_->now() - startedAt_));
}

void TTomeletTimer::ObjTimerPause(std::string_view resume) {
    if (!running_) return;
    if (resume == "0")
        timer_->stop();
    else
        arm();
}

void TTomeletTimer::ObjRepaint(const std::optional<QRect>& area) {
    TTomeletObj::ObjRepaint(area);
    if (area || !autoStart_) return;
    // A timer still running from an earlier showing goes on counting from its first start.
    if (!running_)
        start(interval_);
    else if (!ticking())
        arm();
}

void TTomeletTimer::ObjPageLeave() {
    if (!autoStop_) return;
    timer_->stop();
    running_ = false;
}

void TTomeletTimer::ObjHostNotify(int code) {
    TTomeletObj::ObjHostNotify(code);
    // No script starts once the publication is closing.
    if (code != PublicationClosing) return;
    timer_->stop();
    running_ = false;
}

} // namespace tomelet
