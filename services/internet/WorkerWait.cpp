/*
 * Lets the script's thread wait for a worker while its message pump keeps running, woken early by
 * the worker's signal. The worker only sets a shared flag and calls wake when the flag was clear;
 * the waiting side clears it with take, so one wake-up covers any number of signals.
 */
#include "services/internet/WorkerWait.h"

#include "engine/ActionEval.h"
#include "platform/MessagePump.h"

#include <chrono>

namespace tomelet {
namespace {

// A wake-up that got lost costs no more than this; the waiting side looks at least this often.
constexpr auto LongestSleep = std::chrono::milliseconds(100);

} // namespace

WorkerSignal::WorkerSignal(std::function<void()> wake) : wake_(std::move(wake)) {}

std::function<void()> WorkerSignal::notifier() const {
    // The flag is captured by shared pointer, so the notifier stays usable even after the
    // WorkerSignal is gone.
    return [pending = pending_, wake = wake_] {
        if (!pending->exchange(true, std::memory_order_acq_rel) && wake) wake();
    };
}

bool waitForWorker(Interpreter& interpreter, WorkerSignal& signal,
                   const std::function<bool()>& done, const std::function<void()>& step) {
    // A change of generation while waiting counts as an interruption, like the stop flag or the
    // pump ending.
    const std::uint32_t generation = interpreter.generation();
    MessagePump& pump = interpreter.pump();
    const auto interrupted = [&] {
        return interpreter.stopFlag() || interpreter.generation() != generation ||
               pump.terminated();
    };
    for (;;) {
        if (interrupted()) return false;
        // step runs before done is checked, so the last progress is shown before the wait returns.
        step();
        if (done()) return true;
        bool signalled = false;
        // Returns on a signal, on completion, on interruption or after at most 100 ms, and the
        // loop then runs step again.
        pump.waitUntil(MessagePump::Clock::now() + LongestSleep, [&] {
            signalled = signalled || signal.take();
            return signalled || done() || interrupted();
        });
    }
}

} // namespace tomelet
