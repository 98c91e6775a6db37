/*
 * Flashes a widget by laying a child overlay over it whose painting inverts the pixels beneath.
 * start finds the overlay already on the target, or makes one, and restarts it. Each timer shot
 * then toggles the overlay until the inversion count is reached.
 */
#include "objects/core/RectangleFlash.h"

#include <QPainter>

namespace tomelet {

RectangleFlash::RectangleFlash(QWidget& target, ObjectClock& clock)
    : QWidget(&target), timer_(clock.createTimer([this] { invert(); })) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

RectangleFlash& RectangleFlash::start(QWidget& target, ObjectClock& clock) {
    RectangleFlash* flash = of(target);
    if (!flash) flash = new RectangleFlash(target, clock);
    flash->restart();
    return *flash;
}

// The class has no meta-object of its own, so Qt's child lookup by class cannot tell it from
// other widgets.
RectangleFlash* RectangleFlash::of(const QWidget& target) {
    for (QObject* child : target.children())
        if (auto* flash = dynamic_cast<RectangleFlash*>(child)) return flash;
    return nullptr;
}

void RectangleFlash::restart() {
    timer_->stop();
    hide();
    done_ = 0;
    invert();
}

void RectangleFlash::invert() {
    if (isHidden()) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    } else {
        hide();
    }
    // With eight inversions the overlay shows on odd counts and hides on even ones, so the eighth
    // call hides it and starts no further shot.
    if (++done_ < Inversions) timer_->start(IntervalMs);
}

void RectangleFlash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(rect(), Qt::white);
}

} // namespace tomelet
