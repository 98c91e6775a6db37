#pragma once

#include "objects/movement/ObjectClock.h"

#include <QWidget>
#include <memory>

namespace tomelet {

// Points at an object without touching it: its rectangle is shown inverted and back, one
// inversion every 50 milliseconds, eight in all, so the object ends as it was. The flash lives
// on the object and is used again for its next flashing.
class RectangleFlash : public QWidget {
public:
    static constexpr int Inversions = 8;
    static constexpr int IntervalMs = 50;

    // Flashes `target`, from the start again when it flashes already.
    static RectangleFlash& start(QWidget& target, ObjectClock& clock = guiObjectClock());
    // The flash of `target`, none before its first flashing.
    static RectangleFlash* of(const QWidget& target);

    // The inversions of the current flashing so far.
    int inversionsDone() const { return done_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RectangleFlash(QWidget& target, ObjectClock& clock);
    void restart();
    void invert();

    std::unique_ptr<SingleShotTimer> timer_;
    int done_ = 0;
};

} // namespace tomelet
