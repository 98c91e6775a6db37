#pragma once

#include "platform/MessagePump.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tomelet {

// What a posted message stands for: input is dropped by discardPendingInput(), and an
// Escape key press is what a suspended script still looks for.
enum class PostedMessageKind { Work, Input, EscapeKey };

// A message queue without a window system: tests and hosts post tasks, which run when the
// pump handles them, as nested script runs do between the lines of a running script.
// Posting is safe from any thread; handling happens on the thread that pumps.
class HeadlessMessagePump final : public MessagePump {
public:
    using Task = std::function<void()>;

    HeadlessMessagePump() { keepCountIn(queued_); }

    void post(Task task, PostedMessageKind kind = PostedMessageKind::Work);
    // The task becomes pending once `delay` has passed.
    void postAfter(Clock::duration delay, Task task,
                   PostedMessageKind kind = PostedMessageKind::Work);
    // Every later wait ends at once.
    void terminate() { terminated_ = true; }
    // Pending or not yet due.
    std::size_t queuedCount() const { return queued_.load(std::memory_order_acquire); }

    void processPendingMessages() override;
    bool handleOneMessage() override;
    bool pumpBetweenLines() override;
    bool escapeKeyWaiting() const override;
    void handleEscapeKey() override;
    void discardPendingInput() override;
    void waitUntil(Clock::time_point deadline, const std::function<bool()>& stop) override;
    bool terminated() const override { return terminated_; }

private:
    struct Posted {
        Clock::time_point due;
        std::uint64_t order;
        PostedMessageKind kind;
        Task task;
    };

    void enqueue(Clock::time_point due, Task task, PostedMessageKind kind);
    // The earliest due message that is pending now (only Escape key presses with
    // `escapeKeyOnly`), taken out of the queue.
    bool takePending(Task& task, bool escapeKeyOnly = false);
    // When the next queued message falls due; `fallback` when none is queued.
    Clock::time_point nextDue(Clock::time_point fallback) const;

    mutable std::mutex mutex_;
    std::vector<Posted> queue_;
    std::uint64_t nextOrder_ = 0;
    // Read without the lock, so a pump with nothing queued costs one load per line.
    std::atomic<std::size_t> queued_{0};
    std::atomic<bool> terminated_{false};
};

} // namespace tomelet
