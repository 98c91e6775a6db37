/*
 * Queues posted tasks in a vector under a mutex, each with a due time, a post number and a kind,
 * and runs them on the thread that pumps. takePending picks the earliest due task, oldest first on
 * ties, and the handling calls build on it. queued_ mirrors the queue's size after each change, so
 * an empty queue is seen without the lock. waitUntil runs due tasks and sleeps between them until
 * its deadline, a stop condition or terminate().
 */
#include "platform/HeadlessMessagePump.h"

#include <algorithm>
#include <thread>

namespace tomelet {

namespace {

// The longest pause while waiting: posts from other threads are seen at least this often.
constexpr auto LongestPause = std::chrono::milliseconds(1);

} // namespace

void HeadlessMessagePump::enqueue(Clock::time_point due, Task task, PostedMessageKind kind) {
    std::lock_guard lock(mutex_);
    queue_.push_back({due, nextOrder_++, kind, std::move(task)});
    // Stored under the lock after every change, so the count matches the queue once the lock is
    // let go.
    queued_.store(queue_.size(), std::memory_order_release);
}

void HeadlessMessagePump::post(Task task, PostedMessageKind kind) {
    enqueue(Clock::now(), std::move(task), kind);
}

void HeadlessMessagePump::postAfter(Clock::duration delay, Task task, PostedMessageKind kind) {
    enqueue(Clock::now() + delay, std::move(task), kind);
}

bool HeadlessMessagePump::takePending(Task& task, bool escapeKeyOnly) {
    if (queued_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    auto chosen = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        // Tasks not yet due are skipped, and with escapeKeyOnly so is every other kind.
        if (it->due > now || (escapeKeyOnly && it->kind != PostedMessageKind::EscapeKey)) continue;
        if (chosen == queue_.end() || it->due < chosen->due ||
            (it->due == chosen->due && it->order < chosen->order))
            chosen = it;
    }
    if (chosen == queue_.end()) return false;
    task = std::move(chosen->task);
    queue_.erase(chosen);
    queued_.store(queue_.size(), std::memory_order_release);
    return true;
}

bool HeadlessMessagePump::handleOneMessage() {
    Task task;
    if (!takePending(task)) return false;
    // An empty task still counts as a handled message.
    if (task) task();
    return true;
}

void HeadlessMessagePump::processPendingMessages() {
    while (handleOneMessage()) {
    }
}

bool HeadlessMessagePump::pumpBetweenLines() {
    if (queued_.load(std::memory_order_acquire) == 0) return false;
    return MessagePump::pumpBetweenLines();
}

bool HeadlessMessagePump::escapeKeyWaiting() const {
    if (queued_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    return std::any_of(queue_.begin(), queue_.end(), [&](const Posted& posted) {
        return posted.kind == PostedMessageKind::EscapeKey && posted.due <= now;
    });
}

void HeadlessMessagePump::handleEscapeKey() {
    Task task;
    if (takePending(task, true) && task) task();
}

void HeadlessMessagePump::discardPendingInput() {
    std::vector<Posted> dropped;
    {
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        auto kept = std::stable_partition(queue_.begin(), queue_.end(), [&](const Posted& posted) {
            // Work stays, and so does input that is not yet due: only due Input and EscapeKey
            // entries are dropped. stable_partition keeps the rest in post order.
            return posted.kind == PostedMessageKind::Work || posted.due > now;
        });
        // Tasks are destroyed outside the lock: their captures may post again.
        std::move(kept, queue_.end(), std::back_inserter(dropped));
        queue_.erase(kept, queue_.end());
        queued_.store(queue_.size(), std::memory_order_release);
    }
}

HeadlessMessagePump::Clock::time_point
HeadlessMessagePump::nextDue(Clock::time_point fallback) const {
    std::lock_guard lock(mutex_);
    Clock::time_point next = fallback;
    for (const Posted& posted : queue_)
        next = std::min(next, posted.due);
    return next;
}

void HeadlessMessagePump::waitUntil(Clock::time_point deadline, const std::function<bool()>& stop) {
    while (!terminated_ && !(stop && stop())) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return;
        if (handleOneMessage()) continue;
        // A post from another thread wakes nothing, so sleeping at most 1 ms lets it be seen soon.
        const Clock::time_point wake = std::min({nextDue(deadline), deadline, now + LongestPause});
        // wake is no later than now when a task fell due after handleOneMessage looked; yielding
        // then tries again at once.
        if (wake > now)
            std::this_thread::sleep_until(wake);
        else
            std::this_thread::yield();
    }
}

} // namespace tomelet
