#pragma once

#include "platform/BetweenLinesPace.h"
#include "platform/MessagePump.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;

namespace tomelet {

// The message pump over Qt's event loop. Qt offers no way to look at queued input without
// delivering it, so while a suspended script looks for Escape, or input is discarded, the
// user's input is taken out on delivery and held here: Escape key presses are noted, and the
// held input is handed on at the next full pump, or dropped by discardPendingInput(). Posted
// work that comes up meanwhile goes back into the queue untouched: a suspended script's
// pumping does not perform it. Between a script's lines posted events are delivered on every
// line, and the whole loop is run at the pace BetweenLinesPace sets.
class QtMessagePump final : public QObject, public MessagePump {
public:
    QtMessagePump();
    ~QtMessagePump() override;

    void processPendingMessages() override;
    bool handleOneMessage() override;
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
    mutable BetweenLinesPace pace_;
};

} // namespace tomelet
