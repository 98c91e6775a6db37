#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace tomelet {

// Work put into the message queue, to run after what is queued already, when the queue is
// next pumped. A script that holds input suspended pumps only to look for Escape, and holds
// posted work back as it holds input (see QtMessagePump).
class PostedWork final : public QEvent {
public:
    explicit PostedWork(std::function<void()> work);

    static QEvent::Type eventType();
    void run() const { work_(); }
    QEvent* clone() const override { return new PostedWork(*this); }

private:
    std::function<void()> work_;
};

// Runs the work posted to it; a window keeps one for the work it defers.
class PostedWorkQueue final : public QObject {
public:
    void post(std::function<void()> work);

protected:
    bool event(QEvent* event) override;
};

} // namespace tomelet
