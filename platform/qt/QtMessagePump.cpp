#include "platform/qt/QtMessagePump.h"

#include "platform/qt/PostedWork.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace tomelet {
namespace {

bool isEscapeKeyPress(const QEvent& event) {
    return event.type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

QtMessagePump::QtMessagePump() {
    QCoreApplication::instance()->installEventFilter(this);
}

QtMessagePump::~QtMessagePump() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool QtMessagePump::eventFilter(QObject* watched, QEvent* event) {
    if (!holding_) return false;
    if (event->type() == PostedWork::eventType()) {
        heldWork_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    if (!isUserInput(event->type())) return false;
    if (isEscapeKeyPress(*event)) escapeHeld_ = true;
    // Qt offers an event to each receiver up the parent chain; one copy is enough.
    if (event->type() != QEvent::ShortcutOverride)
        held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

void QtMessagePump::collectInput() const {
    holding_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    holding_ = false;
    if (!held_.empty() || !heldWork_.empty()) pace_.holdBack();
    // Back into the queue, where the next full pump finds it in its order.
    std::vector<HeldInput> work = std::move(heldWork_);
    heldWork_.clear();
    for (HeldInput& each : work)
        if (each.receiver) QCoreApplication::postEvent(each.receiver, each.event.release());
}

void QtMessagePump::releaseHeldInput() {
    std::vector<HeldInput> held = std::move(held_);
    held_.clear();
    escapeHeld_ = false;
    for (HeldInput& input : held)
        if (input.receiver) QCoreApplication::sendEvent(input.receiver, input.event.get());
}

void QtMessagePump::processPendingMessages() {
    releaseHeldInput();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtMessagePump::handleOneMessage() {
    const bool released = !held_.empty();
    releaseHeldInput();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const bool handled = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
    return released || handled;
}

bool QtMessagePump::pumpBetweenLines() {
    // What is posted (deferred work, queued calls, a window's own events) is delivered on
    // every line, which costs a look at the queue under its lock; the window system and the
    // timers are looked at only at the pace.
    if (!pace_.due()) {
        QCoreApplication::sendPostedEvents();
        return true;
    }
    pace_.looked();
    return MessagePump::pumpBetweenLines();
}

bool QtMessagePump::escapeKeyWaiting() const {
    collectInput();
    return escapeHeld_;
}

void QtMessagePump::handleEscapeKey() {
    collectInput();
    const auto escape = std::find_if(held_.begin(), held_.end(), [](const HeldInput& input) {
        return isEscapeKeyPress(*input.event);
    });
    if (escape == held_.end()) return;
    const HeldInput taken = std::move(*escape);
    held_.erase(escape);
    escapeHeld_ = std::any_of(held_.begin(), held_.end(), [](const HeldInput& input) {
        return isEscapeKeyPress(*input.event);
    });
    if (taken.receiver) QCoreApplication::sendEvent(taken.receiver, taken.event.get());
}

void QtMessagePump::discardPendingInput() {
    collectInput();
    held_.clear();
    escapeHeld_ = false;
}

void QtMessagePump::waitUntil(Clock::time_point deadline, const std::function<bool()>& stop) {
    releaseHeldInput();
    QTimer wake;
    wake.setSingleShot(true);
    while (!terminated_ && !(stop && stop())) {
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) return;
        // The timer makes the wait for more events end at the deadline.
        wake.start(int(std::min<std::int64_t>(remaining.count(), 1 << 30)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace tomelet
