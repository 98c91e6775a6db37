/*
 * Implements TTomeletPaintBox: paintEvent lends a prepared painter to the owner's paint callback.
 * The enter and leave events call the owner's mouse callbacks.
 */
#include "objects/TTomeletPaintBox.h"

#include <QEnterEvent>
#include <QPainter>

namespace tomelet {

TTomeletPaintBox::TTomeletPaintBox(QWidget* parent) : QWidget(parent) {
    resize(105, 105);
}

void TTomeletPaintBox::setColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void TTomeletPaintBox::paintEvent(QPaintEvent*) {
    // With no paint callback nothing is drawn at all, not even the colour.
    if (!onPaint_) return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setBrush(colour_);
    onPaint_(painter);
}

void TTomeletPaintBox::enterEvent(QEnterEvent* event) {
    // The enter callback runs before the base handling, and the leave callback runs after it.
    if (onMouseEnter_) onMouseEnter_();
    QWidget::enterEvent(event);
}

void TTomeletPaintBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onMouseLeave_) onMouseLeave_();
}

} // namespace tomelet
