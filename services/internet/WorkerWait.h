#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace tomelet {

class Interpreter;

// How a worker tells the waiting script that it has news: at most one wake-up is on its way
// at a time, so a fast worker cannot flood the message queue.
class WorkerSignal {
public:
    explicit WorkerSignal(std::function<void()> wake);

    // For the worker thread.
    std::function<void()> notifier() const;
    // For the waiting side: true when the worker signalled since the last call.
    bool take() { return pending_->exchange(false, std::memory_order_acq_rel); }

private:
    std::shared_ptr<std::atomic<bool>> pending_ = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> wake_;
};

// Keeps the publication's messages flowing until `done()` answers true, running `step` on
// this thread after each signal of the worker and at least every tenth of a second. False when the
// publication closes or the application ends first: the caller then stops the worker.
bool waitForWorker(Interpreter& interpreter, WorkerSignal& signal,
                   const std::function<bool()>& done, const std::function<void()>& step);

} // namespace tomelet
