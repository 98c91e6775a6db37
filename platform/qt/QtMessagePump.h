#pragma once

#include "platform/MessagePump.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

class QEvent;

namespace tomelet {

// The message pump over Qt's event loop. Qt offers no way to look at queued input without
// delivering it, so while a suspended script looks for Escape, or input is discarded, the
// user's input is taken out on delivery and held here: Escape key presses are noted, and the
// held input is handed on at the next full pump, or dropped by discardPendingInput(). Posted
// work that comes up meanwhile goes back into the queue untouched: a suspended script's
// pumping does not perform it.
class QtMessagePump final : public QObject, public MessagePump {
public:
    QtMessagePump();
    ~QtMessagePump() override;

    void processPendingMessages() override;
    bool handleOneMessage() override;
    // Asks Qt's event loop at most every LinePumpInterval, and at once when held input or
    // newly posted work waits: a pass through the loop costs more than many script lines.
    bool pumpBetweenLines() override;
    bool escapeKeyWaiting() const override;
    void handleEscapeKey() override;
    void discardPendingInput() override;
    void waitUntil(Clock::time_point deadline, const std::function<bool()>& stop) override;
    bool terminated() const override { return terminated_; }

    // Every later wait ends at once: the publication closes.
    void terminate() { terminated_ = true; }
    // Input held back and not yet handed on.
    std::size_t heldInputCount() const { return held_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldInput {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    // Delivers what is pending while holding the user's input back.
    void collectInput() const;
    void releaseHeldInput();

    mutable bool holding_ = false;
    mutable bool escapeHeld_ = false;
    mutable std::vector<HeldInput> held_;
    mutable std::vector<HeldInput> heldWork_;
    bool terminated_ = false;
    // When the lines last pumped, and the posted work made by then.
    Clock::time_point lastLinePump_{};
    std::uint64_t postedWorkSeen_ = 0;
};

} // namespace tomelet
