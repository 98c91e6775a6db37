/*
 * Implements TTomeletProgressBar, which draws either a green gradient inside a white box with a
 * grey frame or the style's own progress bar. Position is always kept within min and max.
 * filledRect turns the position into a pixel width inside a one-pixel frame, and both ways of
 * painting use it.
 */
#include "objects/TTomeletProgressBar.h"

#include "objects/GradientFill.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <algorithm>

namespace tomelet {
namespace {

const QColor FrameColour(160, 160, 164);
constexpr Colour BrightGreen = 0x00FF00;
constexpr Colour DarkGreen = 0x008000;

} // namespace

TTomeletProgressBar::TTomeletProgressBar(QWidget* parent) : QWidget(parent) {
    // WA_OpaquePaintEvent is allowed because both ways of painting cover the whole rectangle.
    resize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TTomeletProgressBar::setMin(int min) {
    // The minimum cannot pass the maximum: with min 0 and max 100, setMin(150) makes min 100 and
    // pulls the position up to 100. Call setMax first when you raise both.
    min_ = std::min(min, max_);
    position_ = std::max(position_, min_);
    update();
}

void TTomeletProgressBar::setMax(int max) {
    max_ = std::max(max, min_);
    position_ = std::min(position_, max_);
    update();
}

void TTomeletProgressBar::setPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    const QRect before = filledRect();
    const bool grew = position > position_;
    position_ = position;
    // A growing bar only adds to what it shows.
    if (grew)
        update(filledRect().united(before));
    else
        update();
}

void TTomeletProgressBar::setThemed(bool themed) {
    themed_ = themed;
    update();
}

QRect TTomeletProgressBar::filledRect() const {
    // The fill stays inside the one-pixel frame.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (inner.isEmpty()) return {};
    // An empty range has no share to divide: a positive position there shows the work done.
    const std::int64_t width = max_ == min_ ? (position_ > 0 ? inner.width() : 0)
                                            : (std::int64_t{position_} - min_) * inner.width() /
                                                  (std::int64_t{max_} - min_);
    if (width <= 0) return {};
    return {inner.left(), inner.top(), int(width), inner.height()};
}

void TTomeletProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (themed_) {
        paintThemed(painter);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    paintFrame(painter);
    const QRect filled = filledRect();
    if (!filled.isEmpty())
        fillGradient(painter, filled, DarkGreen, GradientDirection::Vertical, BrightGreen);
}

void TTomeletProgressBar::paintThemed(QPainter& painter) {
    QStyleOptionProgressBar option;
    option.initFrom(this);
    option.minimum = 0;
    // The range given to the style is the inner pixel width and the progress is the filled width,
    // so the themed chunk matches filledRect exactly; the value is at least 1 so a tiny bar has no
    // empty range.
    option.maximum = std::max(1, rect().adjusted(1, 1, -1, -1).width());
    option.progress = filledRect().width();
    option.rect = rect();
    style()->drawControl(QStyle::CE_ProgressBarGroove, &option, &painter, this);
    if (option.progress > 0) {
        // Styles may draw their chunk a little beyond the rectangle they are given.
        option.rect = rect().adjusted(1, 1, -1, -1);
        painter.save();
        painter.setClipRect(option.rect);
        style()->drawControl(QStyle::CE_ProgressBarContents, &option, &painter, this);
        painter.restore();
    }
    // The frame is drawn last, on top of the groove and the chunk.
    paintFrame(painter);
}

void TTomeletProgressBar::paintFrame(QPainter& painter) {
    painter.setPen(FrameColour);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is one pixel smaller so that a one-pixel pen stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tomelet
