#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

namespace tomelet {

// How a running script lets the user interface go on between its lines. Everything runs on
// the one user-interface thread: a message handled here may start further script runs,
// which end before the call returns.
class MessagePump {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~MessagePump() = default;

    // Handles every pending message, also those that arrive meanwhile.
    virtual void processPendingMessages() = 0;
    // Handles the next pending message, if there is one, without waiting for one. True when a
    // message was handled.
    virtual bool handleOneMessage() = 0;
    // What a running script does between two lines: handles every pending message, then at
    // most one more without waiting. False only when nothing was handled. A pump that can tell
    // cheaply that nothing is queued overrides it, as it runs between every two lines.
    virtual bool pumpBetweenLines() {
        processPendingMessages();
        handleOneMessage();
        return true;
    }
    // False when one look tells that nothing is queued, so that pumpBetweenLines would handle
    // nothing: a script asks before every line. A pump that keeps no count says true.
    bool mayHaveMessages() const {
        return !queuedCount_ || queuedCount_->load(std::memory_order_acquire) != 0;
    }
    // True when an Escape key press waits for the publication window.
    virtual bool escapeKeyWaiting() const = 0;
    // Handles the first waiting Escape key press and nothing else, as a script that holds
    // input suspended does: other input and posted work stay queued.
    virtual void handleEscapeKey() = 0;
    // Drops the pending mouse and keyboard messages and menu commands, so that input made
    // while input was suspended has no effect.
    virtual void discardPendingInput() = 0;
    // Handles messages as they come, giving the processor away while none is pending, until
    // `deadline`, until the application terminates, or until `stop` answers true (asked
    // before every message and every pause).
    virtual void waitUntil(Clock::time_point deadline, const std::function<bool()>& stop) = 0;
    // True once the application is ending.
    virtual bool terminated() const = 0;

protected:
    // `counter` counts the messages queued, pending or not yet due; it must outlive the pump.
    void keepCountIn(const std::atomic<std::size_t>& counter) { queuedCount_ = &counter; }

private:
    const std::atomic<std::size_t>* queuedCount_ = nullptr;
};

} // namespace tomelet
