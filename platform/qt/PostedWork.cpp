#include "platform/qt/PostedWork.h"

#include <QCoreApplication>

namespace tomelet {

PostedWork::PostedWork(std::function<void()> work) : QEvent(eventType()), work_(std::move(work)) {}

QEvent::Type PostedWork::eventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void PostedWorkQueue::post(std::function<void()> work) {
    QCoreApplication::postEvent(this, new PostedWork(std::move(work)));
}

bool PostedWorkQueue::event(QEvent* event) {
    if (event->type() != PostedWork::eventType()) return QObject::event(event);
    static_cast<PostedWork*>(event)->run();
    return true;
}

} // namespace tomelet
